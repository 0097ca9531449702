#pragma once

#include <QString>

namespace kolvex {

// The maker's web page shown on the about page: "About/Url" in rc_kolvex_konfigurator.ini beside
// the program, else the built-in address.
QString makerUrl();

inline constexpr const char* defaultMakerUrl = "https://www.kolvex.example/";

} // namespace kolvex
