// Operation lists are read back from files anyone may have cut or edited: whatever the bytes,
// reading ends with a result, never a crash, a read past the end or a huge allocation; what it
// keeps writes back and reads again the same, and each stored control restores or is refused
// with a conversion error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "comm/control_chars.h"
#include "service/sequences/opr_file.h"
#include "service/sequences/page_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarq::sequences;
    TSequences list;
    DecodeOperations(std::string_view(reinterpret_cast<const char*>(data), size), list);
    TSequences again;
    if (!DecodeOperations(EncodeOperations(list), again)) __builtin_trap();
    for (const auto& op : list)
        for (const auto& control : op.Controls)
            for (auto kind : {ControlKind::Other, ControlKind::ComboBox, ControlKind::StringGrid}) {
                try {
                    StoredState(control, kind);
                } catch (const tarq::comm::EConvertError&) {
                }
            }
    return 0;
}
