#pragma once

#include <QObject>

#include <vector>

namespace nippo::test {

using Factory = QObject *(*)();
std::vector<Factory> &registry();

struct Register {
    explicit Register(Factory factory) { registry().push_back(factory); }
};

}  // namespace nippo::test

// Registers a Qt Test class with the folder's test executable.
#define NIPPO_TEST(Class) static const nippo::test::Register register_##Class([]() -> QObject * { return new Class; });
