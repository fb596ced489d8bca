/*
 * fillRows copies rows of cells into a LineGrid, and DocumentTest brackets each test. SetUp pins
 * the locale and creates a fresh temporary folder; TearDown lifts the pin and deletes the folder
 * with everything in it. Tests reach files through path, writeRaw and readRaw, which handle exact
 * bytes in binary mode.
 */
#pragma once
// Documents filled row by row, and a scratch folder for their files; the locale is pinned to
// Polish number and date formats so that texts compare exactly.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "platform/locale_settings.h"
#include "service/documents/line_grid.h"

namespace tarq::documents::test {

// An empty vector leaves its row untouched but still advances, which is how tests make a gap.
inline void fillRows(LineGrid& grid, std::initializer_list<std::vector<std::string>> rows,
                     int firstRow = 1) {
    int row = firstRow;
    for (const auto& cells : rows) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            grid.setCell(row, static_cast<int>(column), cells[column]);
        }
        ++row;
    }
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        overrideLocaleSettings(LocaleSettings{',', '.', "dd.MM.yyyy"});
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarq-docs-XXXXXX").string();
        // mkdtemp replaces XXXXXX in place, so pattern then names the created folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        overrideLocaleSettings(std::nullopt);
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void writeRaw(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    std::string readRaw(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::filesystem::path dir_;
};

}  // namespace tarq::documents::test
