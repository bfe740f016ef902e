#pragma once
// How an ECI voice's speed, pitch baseline and volume become settings of the
// synthesizer behind it (written down in docs/platform.md):
//   tempo          = max(speed, 10) / 50           (speed 50 is the normal pace)
//   eSpeak rate    = round(175 x tempo), 80 to 450 words a minute
//   flite stretch  = 1 / tempo, 0.2 to 5, times the voice's own stretch (duration_stretch)
//   flite pitch    = 110 x 2^((baseline - 65) / 24) Hz, 60 to 300 (int_f0_target_mean
//                    for the diphone voice; f0_shift = pitch / 110 for the cluster voice)
//   eSpeak pitch   = 50 + 2 x (baseline - 65), 0 to 100
//   gain           = volume / 100, applied to the samples
namespace kel::eci {

double Tempo(int speed);
int EspeakRate(int speed);
double FliteDurationStretch(int speed);
double FliteMeanPitchHz(int pitchBaseline);
int EspeakPitch(int pitchBaseline);
double Gain(int volume);

} // namespace kel::eci
