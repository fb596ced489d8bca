#!/usr/bin/env bash
# Prints a sample receipt end to end: the virtual printer on a pseudo-terminal, a port name mapped
# to it, tarqfp running the receipt script through the control, then the paper roll and status.
#   --model NAME    the printer model, driver and virtual printer alike (default "DRUVEX PL 1.0")
#   --script FILE   the tarqfp requests to run (default the sample receipt)
#   --fault OPTION  passed to fpsim, e.g. --fault "--hang-up 7" (repeatable)
#   --tcp           the printer on a loopback TCP port instead, reached as TCP:127.0.0.1:PORT
#   --daily-report  a daily report after the receipt: it must succeed and be printed once
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
FPSIM=${FPSIM:-$BUILD_DIR/tools/fpsim/fpsim}
TARQFP=${TARQFP:-$BUILD_DIR/tools/tarqfp/tarqfp}
SCRIPT=""
MODEL="DRUVEX PL 1.0"
FAULTS=()
TCP=""
REPORT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --model) MODEL=${2:?--model takes a model name}; shift 2 ;;
    --script) SCRIPT=${2:?--script takes a file}; shift 2 ;;
    --fault) read -r -a more <<< "${2:?--fault takes an fpsim option}"; FAULTS+=("${more[@]}"); shift 2 ;;
    --tcp) TCP=1; shift ;;
    --daily-report) REPORT=1; shift ;;
    *) echo "usage: $0 [--model NAME] [--script FILE] [--fault OPTION]... [--tcp] [--daily-report]" >&2; exit 2 ;;
  esac
done

# ZUNO MKI opens receipts only with OpenReceiptEx.
if [ -z "$SCRIPT" ]; then
  case "$MODEL" in
    "ZUNO MKI 1.0") SCRIPT=tools/tarqfp/examples/sample_receipt_mki.jsonl ;;
    *) SCRIPT=tools/tarqfp/examples/sample_receipt.jsonl ;;
  esac
fi

work=$(mktemp -d)
fpsim_pid=""
cleanup() {
  if [ -n "$fpsim_pid" ] && kill -0 "$fpsim_pid" 2>/dev/null; then
    kill -INT "$fpsim_pid" 2>/dev/null || true
    wait "$fpsim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

: > "$work/roll.txt"
# COM7 is mapped to a link that follows the printer when a fault drops its line; on TCP the
# printer takes the host's next connection instead.
LINE=(--port-name COM7 --link "$work/printer")
[ -n "$TCP" ] && LINE=(--tcp 0)
"$FPSIM" --model "$MODEL" "${LINE[@]}" --fiscal ABC12345678 \
  --header "Sklep Spożywczy „Pod Lipą”" --roll "$work/roll.txt" ${FAULTS[@]+"${FAULTS[@]}"} \
  > "$work/fpsim.out" 2> "$work/fpsim.err" &
fpsim_pid=$!
# The first line fpsim prints is the port entry, e.g. COM7=/tmp/tmp.x/printer or
# TCP:127.0.0.1:40123.
for _ in $(seq 1 50); do
  [ -s "$work/fpsim.out" ] && break
  sleep 0.1
done
if [ ! -s "$work/fpsim.out" ]; then
  echo "fpsim did not start:" >&2
  cat "$work/fpsim.err" >&2
  exit 1
fi
PORT=COM7
if [ -n "$TCP" ]; then
  PORT=$(head -n 1 "$work/fpsim.out")
else
  export TARQ_PORTS
  TARQ_PORTS=$(head -n 1 "$work/fpsim.out")
fi
echo "Virtual printer on $(head -n 1 "$work/fpsim.out")"
echo
echo "== Requests and results (tarqfp run $SCRIPT)"
# tarqfp's own exit status tells whether the printer did everything (3: a call failed).
status=0
"$TARQFP" --driver "$MODEL" --port "$PORT" run "$SCRIPT" > "$work/results.txt" || status=$?
paste -d '\n' "$SCRIPT" "$work/results.txt" | sed 'n;s/^/   -> /'
echo
if [ -n "$REPORT" ]; then
  echo "== Daily report"
  report=0
  printf '%s\n' '{"set":"Active","value":true}' '{"call":"DailyReport"}' '{"get":"LastErrorMessage"}' \
    | "$TARQFP" --driver "$MODEL" --port "$PORT" run || report=$?
  printed=$(grep -c "RAPORT DOBOWY \(NIE\)\?FISKALNY" "$work/roll.txt" || true)
  echo "tarqfp exit status $report, reports on the roll: $printed"
  if [ "$report" -ne 0 ] || [ "$printed" -ne 1 ]; then status=1; fi
  echo
fi
echo "== Paper roll"
cat "$work/roll.txt"
echo
echo "== Control status after the receipt"
"$TARQFP" --driver "$MODEL" --port "$PORT" run <<'REQUESTS'
{"set":"Active","value":true}
{"call":"RefreshPrinterInfo"}
{"get":"PrnStatus"}
{"get":"IRPrnTaxRates","args":[0]}
{"get":"LastErrorMessage"}
{"get":"IRPrnSaleTotals","args":[10]}
REQUESTS
exit $status
