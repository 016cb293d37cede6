#pragma once
// The synthesiser's small building blocks, shared by its voices and its clip mixer. All of
// them are deterministic: randomness comes from a seeded generator of our own, never from
// <random>'s distributions, whose results differ between standard libraries.

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline std::uint64_t HashName(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

inline std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = a + 0x9e3779b97f4a7c15ull * (b + 1);  // splitmix64 finaliser
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x853c49e6748fea9bull) {}
    std::uint64_t Next() {
        state_ ^= state_ << 13;  // xorshift64
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // [0, 1)
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // [-1, 1)
    double Signed() { return Unit() * 2.0 - 1.0; }
    double Range(double low, double high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t state_;
};

// Smoothly eased random values: a new target `rate` times a second.
class SmoothNoise {
public:
    SmoothNoise(std::uint64_t seed, double rate, double sampleRate)
        : rng_(seed), step_(rate / sampleRate), from_(rng_.Signed()), to_(rng_.Signed()) {}
    // In [-1, 1].
    double Next() {
        const double x = phase_ * phase_ * (3.0 - 2.0 * phase_);
        const double value = from_ + (to_ - from_) * x;
        phase_ += step_;
        if (phase_ >= 1.0) {
            phase_ -= 1.0;
            from_ = to_;
            to_ = rng_.Signed();
        }
        return value;
    }

private:
    Rng rng_;
    double step_;
    double phase_ = 0.0;
    double from_;
    double to_;
};

// Pink noise (-3 dB an octave) from white, after Paul Kellet's economy filter.
class PinkFilter {
public:
    double Process(double white) {
        b0_ = 0.99765 * b0_ + white * 0.0990460;
        b1_ = 0.96300 * b1_ + white * 0.2965164;
        b2_ = 0.57000 * b2_ + white * 1.0526913;
        return (b0_ + b1_ + b2_ + white * 0.1848) * 0.25;
    }

private:
    double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0;
};

// Brown noise (-6 dB an octave): leaky integrated white noise.
class BrownFilter {
public:
    double Process(double white) {
        level_ = 0.995 * level_ + white * 0.1;
        return level_ * 0.8;
    }

private:
    double level_ = 0.0;
};

// Biquad sections after Robert Bristow-Johnson's cookbook, transposed direct form II.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass, Peak };

    void Set(Kind kind, double cutoff, double q, double gainDb, double sampleRate) {
        const double nyquistSafe = sampleRate * 0.49;
        cutoff = std::fmin(std::fmax(cutoff, 5.0), nyquistSafe);
        q = std::fmax(q, 0.05);
        const double w = kTwoPi * cutoff / sampleRate;
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (kind) {
            case Kind::Lowpass:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
                break;
            case Kind::Highpass:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
                break;
            case Kind::Bandpass:  // peak gain 1 at the centre
                b0 = alpha, b1 = 0, b2 = -alpha;
                a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
                break;
            case Kind::Peak: {
                const double a = std::pow(10.0, gainDb / 40.0);
                b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
                a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
                break;
            }
        }
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
    }

    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

    // The same over a whole buffer, in place. Stretches of silence after the filter has
    // rung out are skipped: music tracks are mostly rests.
    void ProcessBuffer(double* samples, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const double x = samples[i];
            if (x == 0.0 && std::fabs(z1_) < 1e-10 && std::fabs(z2_) < 1e-10) {
                z1_ = z2_ = 0.0;
                continue;
            }
            samples[i] = Process(x);
        }
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// One-pole high-pass: removes DC and rumble.
class DcBlocker {
public:
    DcBlocker(double cutoff, double sampleRate) : r_(std::exp(-kTwoPi * cutoff / sampleRate)) {}
    double Process(double x) {
        const double y = x - x1_ + r_ * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

private:
    double r_;
    double x1_ = 0.0, y1_ = 0.0;
};

// A small mono room after Jezar's Freeverb: parallel damped combs into series all-passes.
class Reverb {
public:
    Reverb(double size, double damp, double sampleRate) {
        static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int kAllpasses[] = {556, 441, 341, 225};
        const double scale = sampleRate / 44100.0;
        for (const int length : kCombs) combs_.push_back(Comb(Scaled(length, scale)));
        for (const int length : kAllpasses) allpasses_.push_back(Allpass(Scaled(length, scale)));
        feedback_ = 0.7 + 0.28 * std::fmin(std::fmax(size, 0.0), 1.0);
        damp_ = 0.4 * std::fmin(std::fmax(damp, 0.0), 1.0);
    }

    // The wet signal only.
    double Process(double x) {
        const double in = x * 0.015;
        double out = 0.0;
        for (Comb& comb : combs_) out += comb.Process(in, feedback_, damp_);
        for (Allpass& allpass : allpasses_) out = allpass.Process(out);
        return out * 12.0;  // about as loud as the dry sound at mix 1
    }

    // Seconds for the tail to fall by about 60 dB.
    static double TailSeconds(double size) {
        const double feedback = 0.7 + 0.28 * std::fmin(std::fmax(size, 0.0), 1.0);
        return 1400.0 / 44100.0 * std::log(0.001) / std::log(feedback);
    }

private:
    static std::size_t Scaled(int length, double scale) {
        return static_cast<std::size_t>(std::fmax(1.0, std::round(length * scale)));
    }
    struct Comb {
        explicit Comb(std::size_t length) : buffer(length, 0.0) {}
        double Process(double x, double feedback, double damp) {
            const double y = buffer[index];
            store = y * (1.0 - damp) + store * damp;
            buffer[index] = x + store * feedback;
            if (++index == buffer.size()) index = 0;
            return y;
        }
        std::vector<double> buffer;
        std::size_t index = 0;
        double store = 0.0;
    };
    struct Allpass {
        explicit Allpass(std::size_t length) : buffer(length, 0.0) {}
        double Process(double x) {
            const double delayed = buffer[index];
            const double y = delayed - x;
            buffer[index] = x + delayed * 0.5;
            if (++index == buffer.size()) index = 0;
            return y;
        }
        std::vector<double> buffer;
        std::size_t index = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    double feedback_;
    double damp_;
};

}  // namespace engine::synth
