// CHART_EXPORT marks what a caller links against: the classes and functions of the installed
// headers. The library is built with hidden visibility, so a shared build exports these and
// nothing else; a static build marks nothing, so that a static library linked into a caller's own
// shared library adds no symbol of ours to that library's interface.
#pragma once

#if defined(CHART_LIB_EXPORT) || defined(CHART_SHARED)
#if defined(_WIN32)
#if defined(CHART_LIB_EXPORT)
#define CHART_EXPORT __declspec(dllexport)
#else
#define CHART_EXPORT __declspec(dllimport)
#endif
#else
#define CHART_EXPORT __attribute__((visibility("default")))
#endif
#else
#define CHART_EXPORT
#endif
