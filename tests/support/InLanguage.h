#pragma once

#include "language/Language.h"

namespace kolvex::test {

// The run's language for one test's scope; Czech, the programs' own, again after it.
class InLanguage {
public:
    explicit InLanguage(Language language) { useLanguage(language); }
    ~InLanguage() { useLanguage(Language::Czech); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

} // namespace kolvex::test
