#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A user's table as comma-, semicolon- or tab-separated text: the fields of
// each row, unquoted, with the line each row starts on, so that a message
// can name the line as an editor counts it.

struct csvoptions {
    char separator = 0; // ',', ';' or '\t'; 0: found from the first lines
    enum class header { found, yes, no } header = header::found;
};

struct csvtable {
    char separator = ',';
    bool header = false;
    std::vector<std::string> names;             // one per column: the header's, or "column 1", ...
    std::vector<std::vector<std::string>> rows; // the fields of each data row, unquoted
    std::vector<std::int32_t> lines;            // each row's line in the file (1-based, as an editor counts)
};

struct csvread {
    std::optional<csvtable> table; // none: error says why
    std::string error;             // one line naming the file and the line
};

// The limits a table is held to, so that no file can exhaust memory.
inline constexpr std::size_t csv_max_field = std::size_t{1} << 20;        // bytes in one field
inline constexpr std::size_t csv_max_rows = 1'000'000;                    // data rows
inline constexpr std::size_t csv_max_columns = 100'000;                   // fields in one row
inline constexpr std::uint64_t csv_max_file = std::uint64_t{512} << 20;   // bytes in the file

// Reads the table at path: a regular file only, opened so that nothing can
// block.
csvread read_csv(const std::string& path, const csvoptions& options);
// The same for text already in memory; name is what messages call it.
csvread parse_csv(std::string_view text, const std::string& name, const csvoptions& options);

// A field as a number, locale-free: blanks around it and a leading '+'
// allowed; with a separator other than ',' a decimal comma ("5,1") too.
// NaN and infinities are numbers here (the importer refuses them as values);
// a number beyond a double's range reads as an infinity. False, with value
// untouched, when the field is no number.
bool table_number(std::string_view field, char separator, double& value);
// A field without the blanks and tabs around it, as a cell is read.
std::string_view trimmed(std::string_view field);
