/*
 * Holds the process-wide factory that MakeChannel calls. It starts as a function creating a
 * TCommunication; SetChannelFactory swaps it, restores that default for nullptr and returns the
 * previous factory.
 */
#include "driverlib/link/printer_channel.h"

#include "driverlib/link/communication.h"

namespace tarq {

namespace {

std::unique_ptr<TPrinterChannel> MakeCommunication() {
    return std::make_unique<TCommunication>();
}

ChannelFactory& CurrentFactory() {
    static ChannelFactory factory = MakeCommunication;
    return factory;
}

}  // namespace

ChannelFactory SetChannelFactory(ChannelFactory factory) {
    ChannelFactory old = CurrentFactory();
    CurrentFactory() = factory ? factory : MakeCommunication;
    return old;
}

std::unique_ptr<TPrinterChannel> MakeChannel() {
    return CurrentFactory()();
}

}  // namespace tarq
