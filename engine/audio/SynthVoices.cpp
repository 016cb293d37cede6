/*
 * Makes the raw sound of a layer, before its envelope, roughness and filters. RenderVoiceSource
 * hands a zeroed buffer to the one render function for the layer's voice. Tones and strings write
 * the whole buffer, past the layer's length, while bubbles and grains have their starts drawn over
 * that length and are added on top of each other. Random numbers come from the caller's generator,
 * so how many are drawn, and in what order, is part of the result.
 */
#include "engine/audio/SynthVoices.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

const char* const kVoicesBuild = "voices " __DATE__ " " __TIME__;

namespace {

// A sine that turns by a fixed angle each sample: two multiplies instead of a sin() call,
// which matters for the piano's thirty-odd partials.
struct Rotor {
    Rotor(double frequency, double sampleRate) {
        const double w = kTwoPi * frequency / sampleRate;
        cosW = std::cos(w);
        sinW = std::sin(w);
    }
    double Next() {
        const double value = s;
        // Both new values need the old pair, so the new cosine waits here until s has been turned.
        const double nextC = c * cosW - s * sinW;
        s = s * cosW + c * sinW;
        c = nextC;
        return value;
    }
    double cosW, sinW;
    double c = 1.0, s = 0.0;  // starts at sin(0) = 0: no click
};

// Per-sample factor of an exponential fall by 60 dB over `seconds`.
double DecayFactor(double seconds, double sampleRate) {
    // Multiplying by this seconds * sampleRate times gives 0.001: for 1 s at 1000 Hz the factor is
    // about 0.9931. The floor of 0.1 ms keeps a time of 0 from dividing by zero.
    return std::exp(std::log(0.001) / (std::max(seconds, 1e-4) * sampleRate));
}

// Pitch curves (sweeps, vibrato, scoops) are evaluated once every this many samples.
constexpr std::size_t kPitchStep = 16;

// A pitch offset as a frequency factor: 1200 cents give 2, -1200 give 0.5.
double Cents(double cents) { return std::exp2(cents / 1200.0); }

// Removes the step a hard edge makes at a discontinuity (polyBLEP), so square and saw
// waves do not alias into a harsh buzz.
double PolyBlep(double t, double dt) {
    // t is the phase and dt its step per sample. Only samples within one step of the jump are
    // bent: the correction climbs from 0 to 1 before the wrap, and from -1 back to 0 after it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class NoiseSource {
public:
    NoiseSource(Wave color, Rng& rng) : color_(color), rng_(rng) {}
    // Roughly the same loudness for every colour.
    double Next() {
        const double white = rng_.Signed();
        switch (color_) {
            case Wave::Pink:
                return pink_.Process(white) * 1.6;
            case Wave::Brown:
                return brown_.Process(white) * 1.8;
            // Any wave that is neither pink nor brown gives white noise here.
            default:
                return white * 0.9;
        }
    }

private:
    Wave color_;
    // Borrowed, so the noise draws from the same sequence as the function that uses it and moves
    // it on.
    Rng& rng_;
    PinkFilter pink_;
    BrownFilter brown_;
};

// The pitch offset at t, in cents. The swing grows over 0.4 s once the delay is over: with depth
// 20 it is at most 5 cents 0.1 s after the delay. The sine also starts at 0 there, so the pitch
// does not jump.
double VibratoCents(const LayerRecipe& layer, double t) {
    if (layer.vibratoRate <= 0.0f || layer.vibratoDepth == 0.0f || t < layer.vibratoDelay) return 0.0;
    const double fadeIn = std::min(1.0, (t - layer.vibratoDelay) / 0.4);
    return layer.vibratoDepth * fadeIn * std::sin(kTwoPi * layer.vibratoRate * (t - layer.vibratoDelay));
}

void RenderOsc(const LayerRecipe& layer, double sr, std::vector<double>& out, Rng& rng) {
    const bool noise = layer.wave == Wave::Noise || layer.wave == Wave::Pink || layer.wave == Wave::Brown;
    // Noise has no pitch, so frequency, sweep and vibrato play no part in it.
    if (noise) {
        NoiseSource source(layer.wave, rng);
        for (double& sample : out) sample = source.Next();
        return;
    }
    const double f0 = layer.frequency;
    const double sweepTime = layer.sweepTime > 0.0f ? layer.sweepTime : layer.length;
    // Kept as a logarithm so that the sweep covers equal intervals in equal times: from 200 to 800
    // Hz it passes 400 Hz halfway. Both frequencies must be above zero.
    const double sweepLog = layer.sweepTo ? std::log(*layer.sweepTo / f0) : 0.0;
    double phase = layer.wave == Wave::Triangle ? 0.25 : 0.0;  // every wave starts at zero
    double dt = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % kPitchStep == 0) {
            const double t = static_cast<double>(i) / sr;
            double f = f0;
            if (layer.sweepTo) f *= std::exp(sweepLog * std::min(1.0, t / sweepTime));
            f *= Cents(VibratoCents(layer, t));
            // At most half a turn a sample, so that the single subtraction at the end of the loop
            // is enough to bring the phase back below 1.
            dt = std::min(f / sr, 0.5);
        }
        double value = 0.0;
        switch (layer.wave) {
            case Wave::Sine:
                value = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                value = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case Wave::Saw: {
                double p = phase + 0.5;  // starts at zero
                if (p >= 1.0) p -= 1.0;
                value = 2.0 * p - 1.0 - PolyBlep(p, dt);
                break;
            }
            case Wave::Square: {
                double half = phase + 0.5;
                if (half >= 1.0) half -= 1.0;
                value = phase < 0.5 ? 1.0 : -1.0;
                // One correction for the rising edge at phase 0, one for the falling edge at 0.5.
                // At phase 0 the first is -1 and cancels the 1, which is how the square starts at
                // zero.
                value += PolyBlep(phase, dt) - PolyBlep(half, dt);
                // A square carries more power than the other waves at the same peak, so it is
                // turned down.
                value *= 0.7;
                break;
            }
            default:
                break;
        }
        out[i] = value;
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
}

void RenderPiano(const LayerRecipe& layer, double sr, std::vector<double>& out, Rng& rng) {
    const double f0 = layer.frequency;
    const double bright = std::clamp(static_cast<double>(layer.brightness), 0.0, 1.0);
    // The hammer strikes about an eighth along the string, which mutes partials near 8.
    const double strikePoint = 0.118;
    // From 1.55 for a dull tone to 0.7 for a bright one; a smaller exponent leaves more of the
    // upper partials.
    const double rolloff = 1.55 - 0.85 * bright;
    const double highCut = 2500.0 + 4500.0 * bright;

    struct Partial {
        // Two sines for each partial, slightly apart in pitch, beat against each other like the
        // strings of one piano note.
        Rotor a, b;
        double fastLevel, slowLevel, fastFactor, slowFactor;
    };
    std::vector<Partial> partials;
    double energy = 0.0;
    for (int n = 1; n <= 24; ++n) {
        // A stiff string's partials lie above the whole multiples: with inharmonicity 0.0004 the
        // tenth is about 2% sharp.
        const double fn = n * f0 * std::sqrt(1.0 + static_cast<double>(layer.inharmonicity) * n * n);
        // The partials rise with n, so the first one too close to half the sample rate, where it
        // could alias, ends the loop.
        if (fn > sr * 0.45) break;
        // The sine is how strongly a strike at this point excites partial n; for n = 8 it is only
        // about 0.175.
        double amp = std::fabs(std::sin(kPi * n * strikePoint)) / std::pow(n, rolloff);
        amp /= 1.0 + (fn / highCut) * (fn / highCut);
        if (amp < 1e-4) continue;
        // Upper partials fade faster; each has a quick first fall and a long singing tail,
        // the two-stage decay that makes a struck string sound like a piano.
        const double slow = layer.decay / (1.0 + 0.22 * (n - 1) + fn / 4000.0);
        // With decay 4, f0 440 and no inharmonicity, the first partial gets a slow fall of about
        // 3.6 s and a fast one of about 0.43 s.
        const double fast = slow * 0.12;
        const double detune = Cents(layer.detune * (0.5 + rng.Unit()));
        partials.push_back({Rotor(fn, sr), Rotor(fn * detune, sr), amp * 0.55, amp * 0.45, DecayFactor(fast, sr),
                            DecayFactor(slow, sr)});
        energy += amp * amp;
    }
    // Brings the root of the summed squares to 0.6, so a note's level does not depend on how many
    // partials it kept. With none left, 0 avoids a division by zero and only the hammer sounds.
    const double norm = energy > 0.0 ? 0.6 / std::sqrt(energy) : 0.0;

    Biquad hammerTone;
    hammerTone.Set(Biquad::Kind::Lowpass, 1200.0 + 2800.0 * bright, 0.8, 0.0, sr);
    Biquad thumpTone;
    thumpTone.Set(Biquad::Kind::Bandpass, std::min(f0 * 0.5, 180.0), 1.2, 0.0, sr);
    // The hammer's noise is 60 dB down after 25 ms.
    const double hammerFactor = DecayFactor(0.025, sr);
    double hammerLevel = 0.35 * layer.hammer;

    for (double& sample : out) {
        double value = 0.0;
        for (Partial& p : partials) {
            const double level = p.fastLevel + p.slowLevel;
            value += (p.a.Next() + p.b.Next()) * 0.5 * level;
            p.fastLevel *= p.fastFactor;
            p.slowLevel *= p.slowFactor;
        }
        value *= norm;
        // Once the hammer has died away, its filters and random draws are skipped for the rest of
        // the note.
        if (hammerLevel > 1e-5) {
            const double noise = rng.Signed();
            value += (hammerTone.Process(noise) + 2.0 * thumpTone.Process(noise)) * hammerLevel;
            hammerLevel *= hammerFactor;
        }
        sample = value;
    }
}

// A Karplus-Strong string: a delay line about one period long is fed a noise burst, and its output
// goes round again through a low-pass, a small loss and an all-pass that trims the tuning.
void RenderPluck(const LayerRecipe& layer, double sr, std::vector<double>& out, Rng& rng) {
    const double bright = std::clamp(static_cast<double>(layer.brightness), 0.0, 1.0);
    const double period = sr / layer.frequency;
    // The loop's two-tap low-pass: weight 0.5 averages (dull), smaller keeps the highs.
    const double s = 0.5 - 0.42 * bright;
    // The sound goes round `frequency` times a second, so this gain leaves 0.001 after `decay`
    // seconds: at 100 Hz and 1 s it is about 0.933 a turn.
    const double loopGain = std::pow(0.001, 1.0 / (layer.frequency * std::max(layer.decay, 0.01f)));
    // What the loop filter does not delay, a first-order all-pass does, so notes are in tune.
    const double delay = period - s;
    // At 44100 Hz, 440 Hz and full brightness the period is 100.23 and s is 0.08, so delay is
    // 100.15, whole is 100 and the all-pass supplies the other 0.15. Taking off 0.1 first keeps
    // frac from coming too near 0, where the all-pass coefficient would near 1; the floor of 2 is
    // for very high notes.
    const auto whole = static_cast<std::size_t>(std::max(2.0, std::floor(delay - 0.1)));
    const double frac = delay - static_cast<double>(whole);
    const double apCoeff = (1.0 - frac) / (1.0 + frac);

    // The excitation: a burst of noise as long as one period, softened for a dull pluck
    // and combed by the pluck position (plucked near the bridge = more upper partials).
    const auto burst = static_cast<std::size_t>(std::ceil(period));
    std::vector<double> excite(burst);
    double smooth = 0.0;
    const double smoothing = 0.25 + 0.7 * bright;
    for (double& e : excite) {
        smooth += smoothing * (rng.Signed() - smooth);
        e = smooth;
    }
    const auto combDelay = static_cast<std::size_t>(std::round(layer.position * period));
    // Runs from the end downwards, so that the earlier sample is still the original when it is
    // subtracted. Upwards, the comb would feed on its own output.
    if (combDelay > 0)
        for (std::size_t i = excite.size(); i-- > combDelay;) excite[i] -= excite[i - combDelay];
    // The low-pass lets a constant offset through in full, so one left in the burst would go round
    // for as long as the note.
    double mean = 0.0;
    for (const double e : excite) mean += e;
    mean /= static_cast<double>(excite.size());
    // Starts just above zero, so that a burst of zeros can still be divided by it.
    double peak = 1e-9;
    for (double& e : excite) {
        e -= mean;
        peak = std::max(peak, std::fabs(e));
    }
    for (double& e : excite) e *= 0.7 / peak;

    std::vector<double> line(whole, 0.0);
    std::size_t index = 0;
    double previous = 0.0, apIn = 0.0, apOut = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double delayed = line[index];
        const double filtered = loopGain * ((1.0 - s) * delayed + s * previous);
        previous = delayed;
        // First-order all-pass: it changes the delay and not the level. apIn and apOut must still
        // hold the previous sample's values here.
        apOut = apCoeff * filtered + apIn - apCoeff * apOut;
        apIn = filtered;
        // The burst is mixed into the line during the first period, and after that the string runs
        // on its own.
        line[index] = apOut + (i < excite.size() ? excite[i] : 0.0);
        if (++index == line.size()) index = 0;
        // The output is read behind the delay, so the first `whole` samples are silent.
        out[i] = delayed;
    }
}

void RenderFlute(const LayerRecipe& layer, double sr, std::vector<double>& out, Rng& rng) {
    const double bright = std::clamp(static_cast<double>(layer.brightness), 0.0, 1.0);
    const double h2 = 0.18 + 0.25 * bright, h3 = 0.08 + 0.2 * bright, h4 = 0.02 + 0.1 * bright;
    const double f0 = layer.frequency;
    // Two bands of breath: one around the octave above the note, one higher up that moves with
    // brightness. Both are held to 0.4 of the sample rate.
    Biquad airLow, airHigh;
    airLow.Set(Biquad::Kind::Bandpass, std::min(f0 * 2.0, sr * 0.4), 1.8, 0.0, sr);
    airHigh.Set(Biquad::Kind::Bandpass, std::min(2500.0 + 2000.0 * bright, sr * 0.4), 0.9, 0.0, sr);
    SmoothNoise breathWobble(rng.Next(), 6.0, sr);
    // The fundamental turns as a rotor whose step is set once a block from the pitch curve
    // (and squared back onto the unit circle there); the upper harmonics follow from it.
    double c = 1.0, s = 0.0, cosW = 1.0, sinW = 0.0;
    // The air starts at 1 + 3.5 = 4.5 times its steady level and falls towards it with a time
    // constant of 50 ms.
    double chiff = 3.5;
    const double chiffFall = std::exp(-1.0 / (0.05 * sr));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % kPitchStep == 0) {
            const double t = static_cast<double>(i) / sr;
            // The note starts `scoop` cents below its pitch and slides up; after 70 ms about 37%
            // of the gap is left.
            const double scoop = -layer.scoop * std::exp(-t / 0.07);
            const double w = kTwoPi * f0 * Cents(VibratoCents(layer, t) + scoop) / sr;
            cosW = std::cos(w);
            sinW = std::sin(w);
            // The formulas for the harmonics hold only while c * c + s * s is 1, so rounding must
            // not be left to build up.
            const double norm = 1.0 / std::sqrt(c * c + s * s);
            c *= norm;
            s *= norm;
        }
        const double s1 = s, c1 = c;
        // Double- and triple-angle formulas give the sines of 2, 3 and 4 times the angle, so the
        // harmonics stay in step with the fundamental through vibrato and scoop.
        const double s2 = 2.0 * s1 * c1, c2 = 1.0 - 2.0 * s1 * s1;
        const double s3 = s1 * (3.0 - 4.0 * s1 * s1);
        const double s4 = 2.0 * s2 * c2;
        const double tone = (s1 + h2 * s2 + h3 * s3 + h4 * s4) * 0.6;
        // A puff of air at the start (the "chiff"), then a steady, slightly unsteady breath.
        const double noise = rng.Signed();
        // The wobble keeps the breath between 0.6 and 1 of its level.
        const double air = (airLow.Process(noise) * 1.2 + airHigh.Process(noise) * 0.5) * (1.0 + chiff) *
                           (0.8 + 0.2 * breathWobble.Next());
        chiff *= chiffFall;
        out[i] = tone + layer.breath * air * 2.0;
        const double nextC = c * cosW - s * sinW;
        s = s * cosW + c * sinW;
        c = nextC;
    }
}

void RenderPartials(const LayerRecipe& layer, double sr, std::vector<double>& out, Rng& rng) {
    struct Ringing {
        Rotor rotor;
        double level, factor;
    };
    std::vector<Ringing> partials;
    for (const Partial& p : layer.partials) {
        const double f = layer.frequency * p.ratio;
        // Skipped and not ended as in RenderPiano, because the ratios need not be in rising order.
        if (f >= sr * 0.45) continue;
        // The levels are taken as given and not normalised, so adding partials makes the sound
        // louder.
        partials.push_back({Rotor(f, sr), p.amp, DecayFactor(p.decay, sr)});
    }
    Biquad click;
    click.Set(Biquad::Kind::Highpass, 1500.0, 0.7, 0.0, sr);
    // The strike is a burst of high-passed noise that falls by 60 dB in 12 ms.
    double strike = layer.strike * 0.5;
    const double strikeFactor = DecayFactor(0.012, sr);
    for (double& sample : out) {
        double value = 0.0;
        for (Ringing& p : partials) {
            value += p.rotor.Next() * p.level;
            p.level *= p.factor;
        }
        if (strike > 1e-5) {
            value += click.Process(rng.Signed()) * strike;
            strike *= strikeFactor;
        }
        sample = value;
    }
}

// Event times of a Poisson process over [0, held).
std::vector<double> EventTimes(double rate, double held, Rng& rng) {
    std::vector<double> times;
    if (rate <= 0.0) return times;
    // Gaps are exponential with a mean of 1 / rate: at rate 10 a draw of 0.5 gives about 0.069 s.
    // Unit() stays below 1, so the logarithm is finite. The cap on the count bounds the work for
    // an extreme rate.
    for (double t = -std::log(1.0 - rng.Unit()) / rate; t < held && times.size() < 100000;
         t += -std::log(1.0 - rng.Unit()) / rate)
        times.push_back(t);
    return times;
}

void RenderBubbles(const LayerRecipe& layer, double sr, std::vector<double>& out, Rng& rng) {
    const double held = std::max(static_cast<double>(layer.length), 1e-3);
    // Pitches are drawn evenly on a logarithmic scale: between 100 and 400 Hz, half fall below
    // 200. Both limits must be above zero.
    const double logLow = std::log(layer.low), logHigh = std::log(layer.high);
    for (const double start : EventTimes(layer.rate, held, rng)) {
        // The factor goes from 1 at the start to `drift` at the end of the layer: with drift 2 a
        // bubble halfway is 1.41 times as high.
        const double drift = std::pow(layer.drift, start / held);
        const double f = std::exp(rng.Range(logLow, logHigh)) * drift;
        const double length = layer.eventLength * rng.Range(0.6, 1.4);
        const double amp = rng.Range(0.25, 1.0);
        const auto first = static_cast<std::size_t>(start * sr);
        const auto count = static_cast<std::size_t>(length * sr);
        const double fall = DecayFactor(length, sr);
        double level = amp, phase = 0.0;
        // A bubble that starts late may ring on past the layer's length, but not past the buffer.
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / sr;
            const double attack = std::min(1.0, t / 0.0015);
            // The pitch moves in a straight line from f to f * (1 + chirp) over the bubble. Adding
            // up the phase keeps the wave unbroken while it does.
            phase += f * (1.0 + layer.chirp * t / length) / sr;
            out[first + i] += std::sin(kTwoPi * phase) * level * attack * 0.5;
            level *= fall;
        }
    }
}

void RenderGrains(const LayerRecipe& layer, double sr, std::vector<double>& out, Rng& rng) {
    const double held = std::max(static_cast<double>(layer.length), 1e-3);
    // One source serves all the grains, so the pink and brown filters keep their state from one
    // grain to the next.
    NoiseSource noise(layer.grainColor, rng);
    for (const double start : EventTimes(layer.rate, held, rng)) {
        const double length = layer.eventLength * rng.Range(0.5, 1.5);
        const double u = rng.Unit();
        // The square does this: a draw of 0.5 gives about 0.36, not the 0.575 of an even spread.
        const double amp = 0.15 + 0.85 * u * u;  // mostly small grains, now and then a big one
        const auto first = static_cast<std::size_t>(start * sr);
        const auto count = static_cast<std::size_t>(length * sr);
        const double fall = DecayFactor(length, sr);
        double level = amp;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            // A rise over 0.8 ms keeps the start of a grain from clicking.
            const double attack = std::min(1.0, static_cast<double>(i) / (0.0008 * sr));
            out[first + i] += noise.Next() * level * attack;
            level *= fall;
        }
    }
}

}  // namespace

std::vector<double> RenderVoiceSource(const LayerRecipe& layer, double sampleRate, std::size_t frames, Rng& rng) {
    std::vector<double> out(frames, 0.0);
    // A new voice needs its own case; without one the buffer stays silent.
    switch (layer.voice) {
        case Voice::Osc:
            RenderOsc(layer, sampleRate, out, rng);
            break;
        case Voice::Piano:
            RenderPiano(layer, sampleRate, out, rng);
            break;
        case Voice::Pluck:
            RenderPluck(layer, sampleRate, out, rng);
            break;
        case Voice::Flute:
            RenderFlute(layer, sampleRate, out, rng);
            break;
        case Voice::Partials:
            RenderPartials(layer, sampleRate, out, rng);
            break;
        case Voice::Bubbles:
            RenderBubbles(layer, sampleRate, out, rng);
            break;
        case Voice::Grains:
            RenderGrains(layer, sampleRate, out, rng);
            break;
    }
    return out;
}

}  // namespace engine::synth
