#pragma once

// Thirty rows of the iris table as the UCI site writes them (ten of each
// class, in the site's order), under a header line: four measurements in cm
// and the class as a word. The import tests read it as a user's CSV.
inline constexpr const char* iris_csv =
    "sepal_length,sepal_width,petal_length,petal_width,class\n"
    "5.1,3.5,1.4,0.2,Iris-setosa\n"
    "4.9,3.0,1.4,0.2,Iris-setosa\n"
    "4.7,3.2,1.3,0.2,Iris-setosa\n"
    "4.6,3.1,1.5,0.2,Iris-setosa\n"
    "5.0,3.6,1.4,0.2,Iris-setosa\n"
    "5.4,3.9,1.7,0.4,Iris-setosa\n"
    "4.6,3.4,1.4,0.3,Iris-setosa\n"
    "5.0,3.4,1.5,0.2,Iris-setosa\n"
    "4.4,2.9,1.4,0.2,Iris-setosa\n"
    "4.9,3.1,1.5,0.1,Iris-setosa\n"
    "7.0,3.2,4.7,1.4,Iris-versicolor\n"
    "6.4,3.2,4.5,1.5,Iris-versicolor\n"
    "6.9,3.1,4.9,1.5,Iris-versicolor\n"
    "5.5,2.3,4.0,1.3,Iris-versicolor\n"
    "6.5,2.8,4.6,1.5,Iris-versicolor\n"
    "5.7,2.8,4.5,1.3,Iris-versicolor\n"
    "6.3,3.3,4.7,1.6,Iris-versicolor\n"
    "4.9,2.4,3.3,1.0,Iris-versicolor\n"
    "6.6,2.9,4.6,1.3,Iris-versicolor\n"
    "5.2,2.7,3.9,1.4,Iris-versicolor\n"
    "6.3,3.3,6.0,2.5,Iris-virginica\n"
    "5.8,2.7,5.1,1.9,Iris-virginica\n"
    "7.1,3.0,5.9,2.1,Iris-virginica\n"
    "6.3,2.9,5.6,1.8,Iris-virginica\n"
    "6.5,3.0,5.8,2.2,Iris-virginica\n"
    "7.6,3.0,6.6,2.1,Iris-virginica\n"
    "4.9,2.5,4.5,1.7,Iris-virginica\n"
    "7.3,2.9,6.3,1.8,Iris-virginica\n"
    "6.7,2.5,5.8,1.8,Iris-virginica\n"
    "7.2,3.6,6.1,2.5,Iris-virginica\n";

// The same table with a measurement that is not a number on line 5 (the
// fourth data row).
inline constexpr const char* iris_bad_csv =
    "sepal_length,sepal_width,petal_length,petal_width,class\n"
    "5.1,3.5,1.4,0.2,Iris-setosa\n"
    "4.9,3.0,1.4,0.2,Iris-setosa\n"
    "4.7,3.2,1.3,0.2,Iris-setosa\n"
    "4.6,abc,1.5,0.2,Iris-setosa\n"
    "7.0,3.2,4.7,1.4,Iris-versicolor\n"
    "6.4,3.2,4.5,1.5,Iris-versicolor\n"
    "6.3,3.3,6.0,2.5,Iris-virginica\n"
    "5.8,2.7,5.1,1.9,Iris-virginica\n";
