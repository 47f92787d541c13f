#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "networkfiles/tableencoding.hpp"
#include "tables/csvtable.hpp"
#include "tables/tableimport.hpp"

// Whether a file's name says it is a table of the user's (.csv or .tsv, in
// any case), which Import CSV reads rather than taking it as a pattern file.
bool is_table_name(std::string_view path);

// The pattern files an import of table_path writes by default: NAME.dat and
// NAME-check.dat beside it.
std::string default_training_file(const std::string& table_path);
std::string default_check_file(const std::string& table_path);

// What the Import CSV dialog chooses, and what the importer makes of it:
// the table as read with the reading options, the role of each column, the
// scaling, the held-out share and the files to write. Every change reads or
// imports again, so that the summary always tells the choices' outcome.
class importchoices {
public:
    using role = encodedcolumn::role;

    explicit importchoices(std::string table_path);

    const std::string& table_path() const { return path_; }

    // How the file is read: the separator and the header. Setting them reads
    // the table again; the roles go back to their defaults when the columns
    // changed.
    const csvoptions& reading() const { return reading_; }
    void set_reading(const csvoptions& reading);
    // The table as read; none with read_error() when it could not be.
    const csvtable* table() const { return read_.table ? &*read_.table : nullptr; }
    const std::string& read_error() const { return read_.error; }

    // One role per column of the table, the last column the target at first.
    const std::vector<role>& roles() const { return roles_; }
    void set_role(std::size_t column, role r);

    tablescaling scaling() const { return scaling_; }
    void set_scaling(tablescaling s);
    // The share held out for the check file, in percent (0 to most_heldout).
    int heldout_percent() const { return heldout_; }
    void set_heldout_percent(int percent);
    std::uint32_t seed() const { return seed_; }
    void set_seed(std::uint32_t seed);
    bool drop_bad_rows() const { return drop_; }
    void set_drop_bad_rows(bool drop);
    // The targets' values read as class labels, numbers too (1, 2, 3).
    bool targets_as_classes() const { return classes_; }
    void set_targets_as_classes(bool classes);
    static constexpr int most_heldout = 50;

    // The importer's options for these choices.
    importoptions options() const;
    // The import of the table with these choices (!ok with its error when
    // the table could not be read or the choices leave no input or output).
    const importresult& result() const { return result_; }
    bool ok() const { return result_.ok; }
    // What the dialog says under the preview: the rows, inputs and outputs or
    // classes, the first pattern as written and the importer's notes; or why
    // the import fails.
    std::string summary() const;

    // The files an OK writes: the training file, and the check file when
    // rows are held out.
    std::string training_file;
    std::string check_file;
    // Whether the import gives a check file (some rows held out).
    bool writes_check_file() const { return result_.ok && !result_.check.empty(); }
    // Writes the files (both or neither): empty on success, else why not.
    std::string write() const;

private:
    void read();
    void import();

    std::string path_;
    csvoptions reading_;
    csvread read_;
    std::vector<role> roles_;
    tablescaling scaling_ = tablescaling::minmax;
    int heldout_ = 20;
    std::uint32_t seed_ = 1;
    bool classes_ = false;
    bool drop_ = false;
    importresult result_;
};
