#include "comm/config_string.h"

#include <charconv>

#include "platform/text.h"

namespace tarq {
namespace {

struct RateEntry {
    int speed;
    TLumoCommBaudRate rate;
};
constexpr RateEntry kRates[] = {
    {110, cbr110},       {300, cbr300},       {600, cbr600},       {1200, cbr1200},
    {2400, cbr2400},     {4800, cbr4800},     {9600, cbr9600},     {14400, cbr14400},
    {19200, cbr19200},   {38400, cbr38400},   {56000, cbr56000},   {57600, cbr57600},
    {115200, cbr115200}, {128000, cbr128000}, {256000, cbr256000},
};

struct ParityEntry {
    const char* letter;
    TLumoCommParity parity;
};
constexpr ParityEntry kParities[] = {
    {"N", cprNone}, {"O", cprOdd}, {"E", cprEven}, {"S", cprSpace}, {"M", cprMark},
};

TLumoDCBFlags flowControlFlags(const std::optional<std::string>& value) {
    const char first = value ? (*value)[0] : '\0';
    if (first == 'H')
        return {dcbBinary, dcbOutxCtsFlow, dcbOutxDsrFlow, dcbDtrEnable, dcbRtsEnable};
    if (first == 'X') return {dcbBinary, dcbOutX, dcbInX};
    return {dcbBinary};
}

}  // namespace

std::optional<std::string> configValue(const std::string& config, const std::string& key) {
    const auto at = config.find(key + "=");
    if (at == std::string::npos) return std::nullopt;
    const auto from = at + key.size() + 1;
    const auto end = config.find_first_of(";|", from);
    std::string value(trimmed(
        std::string_view(config).substr(from, end == std::string::npos ? end : end - from)));
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<int> configNumber(const std::string& config, const std::string& key) {
    const auto value = configValue(config, key);
    if (!value) return std::nullopt;
    int number = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    if (*first == '+') ++first;
    const auto [end, err] = std::from_chars(first, last, number);
    if (err != std::errc() || end != last) return std::nullopt;
    return number;
}

HubSettings parseHubSettings(const std::string& config) {
    HubSettings s;
    if (const auto t = configNumber(config, "Timeout"); t && *t >= 0) s.timeout = *t;
    s.channelId = configNumber(config, "HubChannelID").value_or(s.channelId);
    s.channelName = configValue(config, "HubChannelName").value_or(s.channelName);
    s.linkName = configValue(config, "HubLinkName").value_or(s.linkName);
    s.master = configNumber(config, "ConnectToHubAsMaster").value_or(1) == 1;
    return s;
}

void applySerialSettings(TLumoCommDevice& device, const std::string& config) {
    if (const auto name = configValue(config, "PortName")) device.SetPortName(*name);

    TLumoCommBaudRate rate = cbr9600;
    if (const auto speed = configNumber(config, "Speed"))
        for (const RateEntry& e : kRates)
            if (e.speed == *speed) rate = e.rate;
    device.SetBaudRate(rate);

    const int dataBits = configNumber(config, "DataBits").value_or(8);
    device.SetDataBits(dataBits >= 4 && dataBits <= 8 ? dataBits : 8);
    device.SetStopBits(configNumber(config, "StopBits") == 2 ? csb2 : csb1);

    TLumoCommParity parity = cprNone;
    if (const auto letter = configValue(config, "Parity"))
        for (const ParityEntry& e : kParities)
            if (*letter == e.letter) parity = e.parity;
    device.SetParity(parity);

    int timeout = configNumber(config, "Timeout").value_or(40000);
    if (timeout < 0) timeout = 40000;
    device.RdTimeout = device.WrTimeout = timeout;
    device.UseRdTimeouts = device.UseWrTimeouts = timeout != 0;

    device.SetDCBFlags(flowControlFlags(configValue(config, "FlowControl")));
}

}  // namespace tarq
