#pragma once
// The operation-list file (".opr"): operations one after another, no header and no count, until
// the end of the file. Numbers are 32-bit little-endian signed; a string is its byte length as
// such a number followed by exactly those bytes. One operation: the strings
// "SequenceName = " name CR LF, "Interval = " ms CR LF, "Sequence = " printable form CR LF,
// "PageNumber = " tag CR LF; the number of controls; each control's name, text and properties.
#include <string>
#include <string_view>

#include "service/sequences/sequence.h"

namespace tarq::sequences {

std::string EncodeOperations(const TSequences& list);

// Replaces `list` with the operations in `bytes`. False when the bytes end inside an operation
// or hold a length, count or number that cannot be: the whole operations before the fault stay
// in the list. Nothing is allocated for a length or count the rest of the bytes cannot hold.
bool DecodeOperations(std::string_view bytes, TSequences& list);

// Writes the list, replacing the file in one step; false when it cannot be written (the old
// file stays as it was).
bool WriteOperationsFile(const std::string& path, const TSequences& list);
// Reads the list as DecodeOperations does; throws std::runtime_error when the file cannot be
// opened.
bool ReadOperationsFile(const std::string& path, TSequences& list);

}  // namespace tarq::sequences
