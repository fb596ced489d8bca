#include "service/cli/playback.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "platform/codepage.h"
#include "platform/text.h"
#include "service/cli/command_outcome.h"
#include "service/sequences/opr_file.h"
#include "service/sequences/sequence_files.h"

namespace tarq::cli {

sequences::TSequences loadPlayList(const std::string& path) {
    sequences::TSequences list;
    const std::filesystem::path file(path);
    if (sameName(file.extension().string(), ".seq")) {
        sequences::TSequence single;
        single.Name = utf8ToSystem(file.filename().string());
        single.Sequence = sequences::ReadSequenceFile(path);
        list.Add(std::move(single));
        return list;
    }
    if (!sequences::ReadOperationsFile(path, list))
        throw std::runtime_error("\"" + path + "\" is not a whole operation list");
    return list;
}

std::optional<std::string> playOperations(engine::TKR270& kr, const ConsoleView& view,
                                          const sequences::TSequences& list,
                                          std::ostream& progress) {
    std::size_t n = 0;
    for (const auto& operation : list) {
        const std::string step = "operation " + std::to_string(++n) + " of " +
                                 std::to_string(list.Count()) + ", " + operation.Name;
        progress << systemToUtf8(step) << std::endl;
        if (operation.Interval > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(operation.Interval));
        if (const auto failure = commandFailure(kr, view, kr.SendSequence(operation.Sequence)))
            return step + ": " + *failure;
    }
    return std::nullopt;
}

}  // namespace tarq::cli
