// A minimal check kit for the test programs that run under Wine, where there is no gtest.
//
//   CHECK(condition);          CHECK_EQ(actual, expected);
//   check::Case c("name");     labels the failures reported while `c` lives (table rows)
//   return check::Summary();   prints "N passed, N failed"; non-zero when anything failed
//
// Both give whether the check held. A failure prints file:line, the case labels and the expression;
// CHECK_EQ adds both values. Bytes outside printable ASCII are shown as \xHH so that code page 936
// text, stray line breaks and trailing blanks are all visible in a Linux log.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace check {

struct Counts {
    int passed = 0;
    int failed = 0;
    std::vector<std::string> cases;
};

inline Counts& State() {
    static Counts counts;
    return counts;
}

// Labels every failure reported while it lives; nests.
class Case {
  public:
    explicit Case(std::string name) { State().cases.push_back(std::move(name)); }
    ~Case() { State().cases.pop_back(); }
    Case(const Case&) = delete;
    Case& operator=(const Case&) = delete;
};

// Long values (file contents) are cut after this many bytes.
constexpr std::size_t kShownBytes = 160;

inline std::string Escaped(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text.substr(0, kShownBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            out += c;
        } else if (byte == '\\' || byte == '"') {
            out += '\\';
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    out += "\"";
    if (text.size() > kShownBytes) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

template <typename T>
std::string Show(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Escaped(std::string_view(value));
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

inline bool Report(bool ok, const char* file, int line, const std::string& what) {
    if (ok) {
        ++State().passed;
        return true;
    }
    ++State().failed;
    std::string where;
    for (const std::string& name : State().cases) {
        where += "[" + name + "] ";
    }
    std::fprintf(stderr, "%s:%d: FAILED %s%s\n", file, line, where.c_str(), what.c_str());
    std::fflush(stderr);
    return false;
}

template <typename A, typename B>
bool ReportEq(const A& actual, const B& expected, const char* file, int line,
              const char* actual_text, const char* expected_text) {
    const bool ok = actual == expected;
    Report(ok, file, line,
           ok ? std::string()
              : std::string(actual_text) + " == " + expected_text + " (got " + Show(actual) +
                    ", expected " + Show(expected) + ")");
    return ok;
}

// Prints the totals; the value to return from main.
inline int Summary() {
    std::printf("%d passed, %d failed\n", State().passed, State().failed);
    std::fflush(stdout);
    return State().failed == 0 ? 0 : 1;
}

}  // namespace check

#define CHECK(condition) \
    ::check::Report(static_cast<bool>(condition), __FILE__, __LINE__, #condition)
#define CHECK_EQ(actual, expected) \
    ::check::ReportEq((actual), (expected), __FILE__, __LINE__, #actual, #expected)
