// The text cells of the CSV files the programs write.

#include <gtest/gtest.h>

#include "training/csvcell.hpp"
#include "training/resultscsv.hpp"

namespace {

TEST(CsvCell, TextThatWouldRunAsAFormulaIsNeutralisedAndNumbersAreNot)
{
    // A leading =, @, +, - or tab gets a ' in front, unless the text reads as a number such as
    // -0.5 or +3. A comma, a CR or a double quote makes the whole cell quoted, with inner quotes
    // doubled. A leading CR meets both rules.
    const std::pair<const char*, const char*> cells[] = {
        {"setosa", "setosa"},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"+cmd", "'+cmd"},
        {"-setosa", "'-setosa"},
        {"\tname", "'\tname"},
        {"\rname", "\"'\rname\""},
        {"-0.5", "-0.5"},
        {"+3", "+3"},
        {"a,b", "\"a,b\""},
        {"", ""},
    };
    for (const auto& [text, cell] : cells)
        EXPECT_EQ(csv_cell(text), cell) << text;
}

TEST(CsvCell, ClassNamesInTheResultsCannotStartAFormula)
{
    resultstable results;
    results.add({{0.0}, {1.0, 0.0}, {0.9, 0.1}});
    results.add({{1.0}, {0.0, 1.0}, {0.2, 0.8}});
    results.set_class_names({"=1+1", "@x"});
    const std::string csv = results_csv(results);
    // Each class name appears as the last two cells of a line, each with the ' prefix.
    EXPECT_NE(csv.find(",'=1+1,'=1+1\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",'@x,'@x\r\n"), std::string::npos) << csv;
}

} // namespace
