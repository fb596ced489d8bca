#pragma once
// A printer model's own error numbers as data: the text shown for each and the TarqFPError it maps
// to. A model whose table covers only part of the numbers names the table it falls back to,
// separately for texts and for mappings, so a model can bring its own texts and keep its parent's
// mapping (or the reverse):
//
//   constexpr NativeErrorRow kTalvoRows[] = {{1, "Nie zainicjalizowany zegar RTC"}, ...};
//   const NativeErrorTable kTalvoErrors{kTalvoRows, &DruvexPLErrors(), &DruvexPLErrors()};
//
// Texts are UTF-8 in the source; Message() gives them in the system code page the drivers use.
#include <span>
#include <string>

namespace tarq {

// A row without a mapping leaves the number to the mapping fall-back.
inline constexpr int kNoMapping = -1;

struct NativeErrorRow {
    int native;
    const char* message;  // UTF-8
    int error = kNoMapping;
};

class NativeErrorTable {
public:
    constexpr NativeErrorTable(std::span<const NativeErrorRow> rows,
                               const NativeErrorTable* messageFallback = nullptr,
                               const NativeErrorTable* mappingFallback = nullptr)
        : rows_(rows), messageFallback_(messageFallback), mappingFallback_(mappingFallback) {}

    // "text (n)" in the system code page; "Unknown error code (n)" when no table in the chain
    // knows the number.
    std::string Message(int native) const;
    // The TarqFPError of the number; ofpeUnknownError when no table in the chain maps it.
    int Map(int native) const;

private:
    const NativeErrorRow* Find(int native) const;

    std::span<const NativeErrorRow> rows_;
    const NativeErrorTable* messageFallback_;
    const NativeErrorTable* mappingFallback_;
};

}  // namespace tarq
