#pragma once

#include "core/random.hpp"
#include "textfiles/textfixture.hpp"
#include "training/runerrors.hpp"

// A fresh folder per test, as for the text files, with the programs'
// recording of input/output failures, which the training run's readers take,
// in place of the text files' own.
class trainingfixture : public textfixture {
protected:
    void SetUp() override
    {
        textfixture::SetUp();
        record_run_errors();
        take_run_error();
        seed_random(11);
    }

    void TearDown() override
    {
        take_run_error();
        textfixture::TearDown();
    }
};
