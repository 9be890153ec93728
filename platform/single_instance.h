// One instance per user: a Unix domain socket in a directory only this user
// can enter. A second start connects, says "activate" and ends; the first
// start owns the socket and serves such requests.
#pragma once

#include <cstddef>

enum InstanceClaim {
    InstanceOwned,       // this process now owns the channel
    InstanceAnswered,    // another instance took the request to come forward
    InstanceUnavailable, // no private place for a channel: run on alone
};

struct InstanceChannel {
    int listenFd;  // -1 unless owned
    char socketPath[108];
};

// Uses path as the user's private directory: creates it with mode 0700 when
// missing; false unless it is then a real directory (not a symlink) owned
// by this user that nobody else may enter.
bool EnsurePrivateDirectory(const char* path);
// $XDG_RUNTIME_DIR when it qualifies, else /tmp/velquin-UID.
bool PrivateInstanceDirectory(char* path, size_t size);

// Claims the channel of className in directory (not checked here). The
// claim is made under a lock so that two simultaneous starts cannot both
// become the first.
InstanceClaim ClaimInstanceIn(const char* directory, const char* className, InstanceChannel* channel);
InstanceClaim ClaimInstance(const char* className, InstanceChannel* channel);

// Waits up to timeoutMs (-1: no limit) for one connection and answers it.
// True when a process of this user asked this instance to come forward.
bool ServeInstanceRequest(InstanceChannel* channel, int timeoutMs);
// Stops serving and removes the socket.
void CloseInstanceChannel(InstanceChannel* channel);
