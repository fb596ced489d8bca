#pragma once
// The single control sequence file (".seq": the raw bytes, nothing before or after) and the
// exported test script (".tdf": four CR LF lines per operation, never read back).
#include <string>

#include "service/sequences/sequence.h"

namespace tarq::sequences {

// Replaces the file in one step; throws std::runtime_error when it cannot be written.
void WriteSequenceFile(const std::string& path, const std::string& sequence);
// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadSequenceFile(const std::string& path);

std::string TestScript(const TSequences& list);
void WriteTestScript(const std::string& path, const TSequences& list);

}  // namespace tarq::sequences
