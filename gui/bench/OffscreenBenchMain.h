// The main of a benchmark that builds windows: a Qt application on the
// offscreen platform unless another one is asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace lumidrax {

inline int RunOffscreenBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lumidrax
