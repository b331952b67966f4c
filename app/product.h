// The product's fixed names and addresses.
#pragma once

namespace app {

inline constexpr char kProductName[] = "酷查一键检测硬件";
inline constexpr char kProductWebSite[] = "https://kucha.example.com/";

}  // namespace app
