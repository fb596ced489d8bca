/*
 * Reads the key=value pairs of a port configuration string and turns them into hub-connection
 * settings or serial-device settings. configValue finds a key's trimmed value, configNumber parses
 * that value as an integer, and the two appliers build on both. Each applier falls back to a
 * default for every key that is missing, empty or out of range. The rate and parity tables map the
 * given numbers and letters to the device's enumerations, and nothing is kept between calls.
 */
#include "comm/config_string.h"

#include <charconv>

#include "platform/text.h"

namespace tarq::comm {
namespace {

struct RateEntry {
    int speed;
    serial::TLumoCommBaudRate rate;
};
// Only these exact speeds are accepted; any other number, such as 9601, leaves the device at 9600.
constexpr RateEntry kRates[] = {
    {110, serial::cbr110},       {300, serial::cbr300},       {600, serial::cbr600},
    {1200, serial::cbr1200},     {2400, serial::cbr2400},     {4800, serial::cbr4800},
    {9600, serial::cbr9600},     {14400, serial::cbr14400},   {19200, serial::cbr19200},
    {38400, serial::cbr38400},   {56000, serial::cbr56000},   {57600, serial::cbr57600},
    {115200, serial::cbr115200}, {128000, serial::cbr128000}, {256000, serial::cbr256000},
};

struct ParityEntry {
    const char* letter;
    serial::TLumoCommParity parity;
};
// Matched against the whole value and case-sensitively, so "e" or "Even" gives no parity.
constexpr ParityEntry kParities[] = {
    {"N", serial::cprNone},  {"O", serial::cprOdd},  {"E", serial::cprEven},
    {"S", serial::cprSpace}, {"M", serial::cprMark},
};

// The value is never empty here, because configValue reports an empty value as not given, so
// reading its first character is in range. "Hardware" and "H" both pick the first set, "XonXoff"
// the second, and anything else, or no value, leaves only the binary flag.
serial::TLumoDCBFlags flowControlFlags(const std::optional<std::string>& value) {
    const char first = value ? (*value)[0] : '\0';
    if (first == 'H')
        return {serial::dcbBinary, serial::dcbOutxCtsFlow, serial::dcbOutxDsrFlow,
                serial::dcbDtrEnable, serial::dcbRtsEnable};
    if (first == 'X') return {serial::dcbBinary, serial::dcbOutX, serial::dcbInX};
    return {serial::dcbBinary};
}

}  // namespace

std::optional<std::string> configValue(const std::string& config, const std::string& key) {
    const auto at = config.find(key + "=");
    if (at == std::string::npos) return std::nullopt;
    const auto from = at + key.size() + 1;
    // The value ends at the nearer of ';' and '|'. When neither follows, npos is passed on as the
    // length, so the value runs to the end of the string.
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
    // A single leading '+' is skipped because std::from_chars does not accept one.
    if (*first == '+') ++first;
    const auto [end, err] = std::from_chars(first, last, number);
    // Trailing text ("12ms") and numbers out of int range both count as not given.
    if (err != std::errc() || end != last) return std::nullopt;
    return number;
}

HubSettings parseHubSettings(const std::string& config) {
    HubSettings s;
    // A negative Timeout is ignored and the default 40000 stays.
    if (const auto t = configNumber(config, "Timeout"); t && *t >= 0) s.timeout = *t;
    s.channelId = configNumber(config, "HubChannelID").value_or(s.channelId);
    s.channelName = configValue(config, "HubChannelName").value_or(s.channelName);
    s.linkName = configValue(config, "HubLinkName").value_or(s.linkName);
    // A missing or unparsable value counts as 1 and so as master. Any other number, such as 0 or
    // 2, makes the connection a slave.
    s.master = configNumber(config, "ConnectToHubAsMaster").value_or(1) == 1;
    return s;
}

void applySerialSettings(serial::TLumoCommDevice& device, const std::string& config) {
    if (const auto name = configValue(config, "PortName")) device.SetPortName(*name);

    serial::TLumoCommBaudRate rate = serial::cbr9600;
    if (const auto speed = configNumber(config, "Speed"))
        for (const RateEntry& e : kRates)
            if (e.speed == *speed) rate = e.rate;
    device.SetBaudRate(rate);

    const int dataBits = configNumber(config, "DataBits").value_or(8);
    // Values outside 4..8, such as 9, fall back to 8 rather than being clamped.
    device.SetDataBits(dataBits >= 4 && dataBits <= 8 ? dataBits : 8);
    // Only exactly 2 gives two stop bits; 1, a missing key or 1.5 all give one.
    device.SetStopBits(configNumber(config, "StopBits") == 2 ? serial::csb2 : serial::csb1);

    serial::TLumoCommParity parity = serial::cprNone;
    if (const auto letter = configValue(config, "Parity"))
        for (const ParityEntry& e : kParities)
            if (*letter == e.letter) parity = e.parity;
    device.SetParity(parity);

    int timeout = configNumber(config, "Timeout").value_or(40000);
    if (timeout < 0) timeout = 40000;
    device.RdTimeout = device.WrTimeout = timeout;
    // A Timeout of 0 switches time-outs off in both directions instead of setting a zero wait.
    device.UseRdTimeouts = device.UseWrTimeouts = timeout != 0;

    device.SetDCBFlags(flowControlFlags(configValue(config, "FlowControl")));
}

}  // namespace tarq::comm
