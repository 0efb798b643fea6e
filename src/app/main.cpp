#include "engine/Log.h"

int main() {
    gw::Log::Info("Gloamwick");
    return 0;
}
