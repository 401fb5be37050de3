#pragma once
// An Xvfb of the benchmark's own, for the saver's path on X: started on the first free display
// and ended with this object.

#include <string>
#include <sys/types.h>

class PrivateXServer {
public:
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N" once it accepts connections; empty when it could not be started.
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
