#pragma once
// The requests both print-service benchmarks send: the tax rates once, then a two-line receipt.
#include <nlohmann/json.hpp>

namespace tarq::bench {

inline const nlohmann::json kRates =
    nlohmann::json::parse(R"({"call":"ProgramTaxRates","args":[23,8,5]})");
inline const nlohmann::json kReceipt = nlohmann::json::parse(R"([
    {"call":"OpenReceipt"},
    {"call":"ReceiptItem","args":["Chleb","B",4.5,2,"szt",9]},
    {"call":"ReceiptItem","args":["Maslo","A","7.99",1,"szt","7.99"]},
    {"call":"CloseReceipt","args":[16.99,20,0,0]}])");

}  // namespace tarq::bench
