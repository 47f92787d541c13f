#pragma once

// A small table for the import's tests: two species told apart by two
// numbers and a word column (length, width, colour; species the class), so
// an import gives 5 inputs (length, width, red, blue, green) and 2 classes.
inline constexpr const char* flowers_table = "length,width,colour,species\n"
                                             "5.1,3.5,red,setosa\n"
                                             "4.9,3.0,red,setosa\n"
                                             "6.7,3.1,blue,versicolor\n"
                                             "6.3,2.3,blue,versicolor\n"
                                             "5.0,3.6,red,setosa\n"
                                             "6.9,3.1,green,versicolor\n";
