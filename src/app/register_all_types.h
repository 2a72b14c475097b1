#pragma once
// Fills a registry with every reflected type of the game, folder by folder: the engine layer
// first, then the AI toolkit, then the game. The executable, the benchmarks and the test main
// call it before anything reads data; calling it again adds nothing.

namespace sky {
class TypeRegistry;
}

namespace sky::app {

void RegisterAllTypes(TypeRegistry& registry);

}  // namespace sky::app
