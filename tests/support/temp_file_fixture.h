#pragma once
// A test that works on one file in a fresh temporary folder, removed after the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tarq::test {

class TempFileTest : public ::testing::Test {
protected:
    // Makes the folder and names `fileName` inside it as path_.
    void MakeFolderFor(const std::string& fileName) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarq-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / fileName).string();
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    void writeRaw(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
    std::string readRaw() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::filesystem::path dir_;
    std::string path_;
};

}  // namespace tarq::test
