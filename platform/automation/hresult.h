/*
 * Defines HRESULT as a signed 32-bit integer whose sign tells failure from success, with helpers
 * to build and test codes and named constants for the codes this automation layer raises. A code
 * is written as its 32-bit pattern and converted to the signed type, so every pattern with the top
 * bit set is a failure. hresultMessage, implemented elsewhere, gives the text for these codes.
 */
#pragma once
// Result codes of the automation boundary, with the numeric values automation clients know.
#include <cstdint>
#include <string>

namespace tarq {

using HRESULT = std::int32_t;

// The unsigned-to-signed conversion wraps modulo 2^32, so 0x80004005 becomes -2147467259; any
// pattern with the top bit set becomes negative.
constexpr HRESULT makeHResult(std::uint32_t bits) {
    return static_cast<HRESULT>(bits);
}
// Zero and all positive codes count as success, so S_FALSE is a success as well as S_OK.
constexpr bool succeeded(HRESULT hr) {
    return hr >= 0;
}
constexpr bool failed(HRESULT hr) {
    return hr < 0;
}

// S_OK and S_FALSE are the only success codes listed; every other constant here has the top bit
// set.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = makeHResult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = makeHResult(0x80004002);
inline constexpr HRESULT E_POINTER = makeHResult(0x80004003);
inline constexpr HRESULT E_ABORT = makeHResult(0x80004004);
inline constexpr HRESULT E_FAIL = makeHResult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = makeHResult(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = makeHResult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = makeHResult(0x80070057);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = makeHResult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = makeHResult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = makeHResult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = makeHResult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = makeHResult(0x80020006);
inline constexpr HRESULT DISP_E_BADVARTYPE = makeHResult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = makeHResult(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = makeHResult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = makeHResult(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = makeHResult(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = makeHResult(0x8002000F);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = makeHResult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = makeHResult(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = makeHResult(0x80040154);
inline constexpr HRESULT SELFREG_E_TYPELIB = makeHResult(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = makeHResult(0x80040201);
inline constexpr HRESULT MK_E_UNAVAILABLE = makeHResult(0x800401E3);
inline constexpr HRESULT CO_E_CLASSSTRING = makeHResult(0x800401F3);

// The system's text for a code ("Type mismatch."), or "Error 0x8xxxxxxx." for others.
std::string hresultMessage(HRESULT hr);

}  // namespace tarq
