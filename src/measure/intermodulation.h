#pragma once
// Intermodulation of a two-tone test signal (IEC 60268-3), read when a record holds a second
// tone at least 20 dB below the first but no further:
// - SMPTE/DIN: a low tone and a high one at least eight times its frequency, the low one the
//   stronger by 3 … 18 dB (60 Hz + 7 kHz at 4:1 is SMPTE's): the RMS of the sidebands
//   f_high ± k·f_low, k = 1 … 3, over the high tone's RMS;
// - CCIF (difference-frequency distortion): two tones of about equal level (within 6 dB) no
//   further apart than a quarter of the higher (19 + 20 kHz): the second-order product at
//   f2 − f1 and the third-order ones at 2f1 − f2 and 2f2 − f1, each over the sum of the two
//   tones' amplitudes.
// A product's level is the window-weighted transform of the samples at its very frequency
// (folded into 0 … fs/2), so it neither scallops nor catches the tones' leakage.

#include <string>

namespace tavo {

enum class ImdKind { None, Smpte, Ccif };

// "SMPTE", "CCIF" or "".
std::string imdName(ImdKind k);

// The powers (mean squares) one record gives; summed over records they make the readings.
struct RecordImd {
    ImdKind kind = ImdKind::None;
    double low = 0, high = 0; // the tones' frequencies, Hz
    double reference = 0;     // SMPTE: the high tone's power; CCIF: (A1 + A2)² / 2
    double products = 0;      // SMPTE: the sidebands' power; CCIF: the f2 − f1 product's
    double third = 0;         // CCIF: the third-order products' power, (A3a + A3b)² / 2
};

// The intermodulation of the n samples x at fs holding tones at fa (power pa, the stronger)
// and fb (power pb); w: the Blackman-Harris window of n points, wsum the sum of its values.
RecordImd intermodulation(const double* x, const double* w, double wsum, int n, double fs,
                          double fa, double pa, double fb, double pb);

} // namespace tavo
