/*
 * Serves a self-contained HTML status page whose script calls the daemon's HTTP interface with a
 * bearer token the user types in. Show lists /printers and asks each printer's /status without
 * waiting on it, so a slow printer does not hold up the table. It then fills the last documents
 * from /documents, showing "unresolved" where a document has no outcome and converting its time
 * from seconds. Each printer row has a button that posts a three-request test receipt and then
 * redraws the page. The token is kept in sessionStorage, and the page is shown on load if a token
 * is already stored.
 */
#include "tools/tarqfpd/status_page.h"

namespace tarq::tarqfpd {

// Returns the same string on every call; the function-local static is built once, on first use,
// and C++11 makes that initialisation thread-safe.
const std::string& StatusPage() {
    // The raw string delimiter "page" lets the markup hold quotes and backslashes unescaped. In
    // the script, call() treats a 503 as an answer rather than a failure, so a printer that cannot
    // be opened shows its error text in the State column; other non-OK replies throw with the
    // body's error. The test receipt's document id is "test-" plus the millisecond clock, so each
    // click sends a new id and is not answered from the journal as a retry.
    static const std::string kPage = R"page(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Print service</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
body{font:15px system-ui,sans-serif;margin:1.5em;color:#222;max-width:60em}
table{border-collapse:collapse;width:100%;margin:.5em 0 1.5em}
th,td{text-align:left;padding:.3em .6em;border-bottom:1px solid #ddd}
.up{color:#176b2c}.down{color:#a31515}.note{color:#555}
button{padding:.2em .8em}
</style></head><body>
<h1>Print service</h1>
<p><label>Token <input id="token" type="password" size="40" autocomplete="off"></label>
<button id="connect">Show</button> <span id="message" class="note"></span></p>
<h2>Printers</h2>
<table><thead><tr><th>Name</th><th>Driver</th><th>Port</th><th>State</th><th>Receipts</th><th></th></tr></thead>
<tbody id="printers"></tbody></table>
<h2>Last documents</h2>
<table><thead><tr><th>When</th><th>Printer</th><th>Document</th><th>Outcome</th></tr></thead>
<tbody id="documents"></tbody></table>
<script>
"use strict";
const $ = id => document.getElementById(id);
const token = $("token");
token.value = sessionStorage.getItem("tarqfpd-token") || "";
function cell(row, text, cls) {
  const td = row.insertCell(); td.textContent = text; if (cls) td.className = cls; return td;
}
async function call(path, body) {
  const options = {headers: {"Authorization": "Bearer " + token.value}};
  if (body !== undefined) {
    options.method = "POST"; options.body = JSON.stringify(body);
    options.headers["Content-Type"] = "application/json";
  }
  const reply = await fetch(path, options);
  const data = await reply.json();
  if (!reply.ok && reply.status !== 503) throw new Error(data.error || reply.statusText);
  return {status: reply.status, data};
}
async function testReceipt(name, button) {
  button.disabled = true;
  $("message").textContent = "Printing a test receipt on " + name + "...";
  try {
    const {data} = await call("/printers/" + encodeURIComponent(name) + "/requests", {
      document: "test-" + Date.now(),
      requests: [{call: "OpenReceipt"},
                 {call: "ReceiptItem", args: ["Test", "A", "0.01", 1, "szt", "0.01"]},
                 {call: "CloseReceipt", args: ["0.01", "0.01"]}]});
    $("message").textContent = "Test receipt on " + name + ": " + (data.outcome || data.error) +
        (data.error && data.outcome ? " (" + data.error + ")" : "");
  } catch (e) {
    $("message").textContent = e.message;
  }
  button.disabled = false;
  show();
}
async function show() {
  sessionStorage.setItem("tarqfpd-token", token.value);
  try {
    const {data: printers} = await call("/printers");
    const rows = $("printers"); rows.replaceChildren();
    for (const p of printers) {
      const row = rows.insertRow(); row.dataset.printer = p.name;
      cell(row, p.name); cell(row, p.driver); cell(row, p.port);
      const state = cell(row, "asking..."), count = cell(row, "");
      const button = document.createElement("button");
      button.textContent = "Test receipt"; button.dataset.printer = p.name;
      button.onclick = () => testReceipt(p.name, button);
      row.insertCell().append(button);
      call("/printers/" + encodeURIComponent(p.name) + "/status").then(({status, data}) => {
        if (status !== 200) { state.textContent = data.error; state.className = "down"; return; }
        state.textContent = (data.ReceiptIsOpen ? "receipt open" : "ready") +
            (data.unresolved && data.unresolved.length ? ", settling " + data.unresolved.join(", ") : "");
        state.className = "up"; count.textContent = data.ReceiptCount;
      }).catch(e => { state.textContent = e.message; state.className = "down"; });
    }
    const {data: documents} = await call("/documents");
    const list = $("documents"); list.replaceChildren();
    for (const d of documents) {
      const row = list.insertRow();
      cell(row, new Date(d.time * 1000).toLocaleString()); cell(row, d.printer);
      cell(row, d.document); cell(row, d.outcome || "unresolved", d.outcome === "printed" ? "up" : "");
    }
  } catch (e) {
    $("message").textContent = e.message;
  }
}
function connect() { $("message").textContent = ""; show(); }
$("connect").onclick = connect;
token.addEventListener("keydown", e => { if (e.key === "Enter") connect(); });
if (token.value) show();
</script></body></html>
)page";
    return kPage;
}

}  // namespace tarq::tarqfpd
