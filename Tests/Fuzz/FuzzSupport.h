#pragma once
// Shared by the libFuzzer targets: the input as text, and a scratch folder of the process's own.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz
{
inline std::string Text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder under the temporary directory, made once and removed at exit.
inline const std::filesystem::path& Scratch()
{
    static const std::filesystem::path folder = []
    {
        auto path = std::filesystem::temp_directory_path() / ("gemhold_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] { std::filesystem::remove_all(Scratch()); });
        return path;
    }();
    return folder;
}
} // namespace fuzz
