// A temporary working directory for one test: Alarmpane takes its list file
// by bare name from the working directory, as Watchpost starts it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class ListFolder {
public:
    ListFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "alarmpane-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    ~ListFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    ListFolder(const ListFolder&) = delete;
    ListFolder& operator=(const ListFolder&) = delete;

    const std::filesystem::path& path() const { return dir_; }

    static void write(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// A list file as Watchpost writes it.
inline constexpr const char* kListName = "ManageFile20061225143005.csv";
