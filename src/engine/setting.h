#pragma once
// Calculation settings: precision of the searches, rounding mode of each kind
// of result, gravitational acceleration.

#include <cstdint>

class SettingsStore;

// Rounding of a result at three decimals.
enum RoundMode : int { RoundUp = 0, RoundDown = 1, RoundNearest = 2 };

// The values every run reads; plain data, passed to the functions that need it.
struct CalcSettings {
  int16_t CompKeta = 6;  // decimals at which searches judge an assumed value
  int MarumeD = RoundUp;
  int MarumeQ = RoundNearest;
  int MarumeH = RoundUp;
  int MarumeI = RoundNearest;
  int MarumeFb = RoundUp;
  double g = 9.8;  // m/s2
};

// The live settings of the program: loaded from the store when created,
// written back when released. Stored in section "Setting" under the keys
// "Comp", "RoundD", "RoundQ", "RoundH", "RoundI", "RoundFb", "G".
class c_Setting : public CalcSettings {
 public:
  explicit c_Setting(SettingsStore& store);
  ~c_Setting();
  c_Setting(const c_Setting&) = delete;
  c_Setting& operator=(const c_Setting&) = delete;

  // Deletes the seven keys and loads again, which gives the defaults.
  void Reset();
  void Load();
  void Save() const;

 private:
  SettingsStore& store_;
};
