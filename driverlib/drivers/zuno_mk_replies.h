#pragma once
// Replies of the ZUNO MKI printer read whole before anything is stored: the exchange rate
// ("&m"), the open receipt's amount ("&r") and the payment terminal's authorization state
// ("&a"). Short, cut or garbage replies give std::nullopt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/currency.h"

namespace tarq {

// ESC "P", digit, "#M", rate, "/", ... ESC "\".
std::optional<Currency> ParseExchangeRateReply(std::string_view reply);
// ESC "P", digit, "#R", amount, "/", ... ESC "\".
std::optional<Currency> ParseOpenReceiptAmountReply(std::string_view reply);

struct AuthorizationState {
    int stateCode = -1;  // -1 when the field is no number
    int errorCode = -1;
    std::vector<std::string> lines;  // printer code page, each line that ended with CR
};
// ESC "P", digit, "#A", state code, "/", error code, "/", lines ending with CR, ESC "\".
std::optional<AuthorizationState> ParseAuthorizationStateReply(std::string_view reply);

}  // namespace tarq
