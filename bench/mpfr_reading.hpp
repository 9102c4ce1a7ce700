// GNU MPFR reading a decimal into a format as the engine does, for the
// benchmarks to compare with: mpfr_strtofr into the format's precision and
// exponent range, then mpfr_subnormalize, the same correctly rounded result.
#pragma once

#include <mpfr.h>

#include <string>

#include "tavolix/format/formats.hpp"

class MpfrReading {
public:
    explicit MpfrReading(const tavolix::FloatFormat& format) {
        mpfr_init2(x_, format.precision());
        // MPFR's exponents are those of 0.1xxx significands: one more than IEEE's.
        mpfr_set_emin(format.min_exponent() - format.precision() + 2);
        mpfr_set_emax(format.max_exponent() + 1);
    }
    ~MpfrReading() {
        mpfr_set_emin(old_emin_);
        mpfr_set_emax(old_emax_);
        mpfr_clear(x_);
    }
    MpfrReading(const MpfrReading&) = delete;
    MpfrReading& operator=(const MpfrReading&) = delete;

    int read(const std::string& text) {
        const int t = mpfr_strtofr(x_, text.c_str(), nullptr, 10, MPFR_RNDN);
        return mpfr_subnormalize(x_, mpfr_check_range(x_, t, MPFR_RNDN), MPFR_RNDN);
    }

private:
    const mpfr_exp_t old_emin_ = mpfr_get_emin();
    const mpfr_exp_t old_emax_ = mpfr_get_emax();
    mpfr_t x_;
};
