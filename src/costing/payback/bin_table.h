// The weather bins compiled into the program: thirteen locations, ten bins each (bin 1 the
// coldest), in the order of the bin location window's list.
#pragma once

#include <array>
#include <string_view>

namespace qbk::SelectBinData {

inline constexpr int kBinCount = 10;
inline constexpr int kLocationCount = 13;

struct BinLocation {
    std::string_view name;                  // the location text, as listed
    std::array<float, kBinCount> db;        // dry bulb, °C
    std::array<float, kBinCount> wb;        // wet bulb, °C
    std::array<float, kBinCount> rh;        // relative humidity, %
    std::array<float, kBinCount> hours;     // hours per year
};

// The table, in list order (position 0 "United Kingdom - London" ... 12 "Saudi Arabia - Riyadh").
extern const std::array<BinLocation, kLocationCount> kBinLocations;

// List position of an exact (case-sensitive) location text; -1 when it is none of them.
int LocationIndex(std::string_view text);

// Ten values indexed by bin number 1..10, as the bin arrays are used: BinDB(3).
class BinArray {
public:
    float& operator()(int bin) { return v_.at(static_cast<size_t>(bin - 1)); }
    float operator()(int bin) const { return v_.at(static_cast<size_t>(bin - 1)); }
    void fill(float x) { v_.fill(x); }
    const std::array<float, kBinCount>& values() const { return v_; }

private:
    std::array<float, kBinCount> v_{};
};

// The bin arrays of the location last loaded; zero until a location is loaded.
struct BinArrays {
    BinArray BinDB, BinWB, BinRH, BinHours;
};

// Fills the arrays with the bins of the location whose text is `locationText`. When the text is
// none of the thirteen, the arrays keep their values and the answer is false. (The bin location
// window then shows the arrays.)
bool LoadBinData(BinArrays& bins, std::string_view locationText);

}  // namespace qbk::SelectBinData
