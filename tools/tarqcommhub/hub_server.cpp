/*
 * Runs the hub daemon. The constructor takes an exclusive lock file, binds a private Unix socket
 * and opens each configured port, and run() then loops on one poll() over the socket, a wake pipe,
 * every client session and every bound port. Client bytes are split into frames and handled one at
 * a time against the shared HubState; replies queue in the session's `out` and go as the socket
 * takes them. A WaitForInput or ReadWait that cannot be answered at once parks in its session and
 * holds back that session's later requests until answerWaits() answers it. Bytes for a port wait
 * in the port's own queue and reach the line only from flushPort on POLLOUT.
 */
#include "tools/tarqcommhub/hub_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "comm/config_string.h"
#include "comm/hub_protocol.h"
#include "comm/tcp_link.h"

using tarq::comm::TTcpLink;
using tarq::comm::applySerialSettings;
using tarq::comm::configValue;
using tarq::comm::isTcpPortName;
using tarq::serial::ELumoCommError;
using tarq::serial::TLumoCommDevice;

namespace tarq::hub {

struct HubServer::PendingWait {
    LinkRef link;
    // Set only when the wait parks in handle(); a wait answered at once never reads it.
    Clock::time_point deadline;
    // ReadWait: the bytes go with the answer, at most `count` of them (-1: all).
    bool takeBytes = false;
    int count = -1;
};

// One client connection, keyed in sessions_ by its descriptor: `in` holds received bytes that do
// not yet make a whole frame, `out` holds framed replies the socket has not taken yet.
struct HubServer::Session {
    int fd;
    SessionId id;
    std::string in, out;
    // A WaitForInput or ReadWait that has not been answered yet.
    std::optional<PendingWait> wait;
};

// Held through unique_ptr in ports_, so the reference the queueForPort lambda captures in the
// constructor stays valid while the vector grows.
struct HubServer::Port {
    int channel;
    TLumoCommDevice device;
    // A printer on the network, in place of the device.
    std::unique_ptr<TTcpLink> tcp;
    // When a TCP link is present it stands for the port in these three accessors and the serial
    // device is not used.
    int fd() const { return tcp ? tcp->Handle() : device.Handle(); }
    bool active() const { return tcp ? tcp->Handle() >= 0 : device.Active(); }
    std::string name() const { return tcp ? tcp->PortName() : device.PortName(); }
    // Bytes the port has not taken yet, in order, from `sent` on; what went is cut off in
    // large pieces, so a line taking a few bytes at a time costs no copy of the whole queue.
    std::string out;
    // Index of the first unsent byte in `out`; flushPort moves it forward and cuts `out` only once
    // at least half of it has gone.
    std::size_t sent = 0;
    bool full = false;  // a write was refused and the daemon said so
    std::size_t waiting() const { return out.size() - sent; }
};

namespace {

// Reads errno, so it must be built straight after the failing call, before anything else can
// change errno.
std::runtime_error systemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// A reply body with status byte 1 and the reason; successful replies start with 0 instead.
std::string refused(const std::string& why) {
    Writer w;
    w.u8(1).str(why);
    return w.body();
}

// Channel as i32, then the master flag as one byte; this order is the wire format clients write.
LinkRef readLink(Reader& r) {
    LinkRef link;
    link.channel = r.i32();
    link.master = r.u8() != 0;
    return link;
}

// The socket's folder must be ours alone, or another user could swap the socket.
void checkPrivateFolder(const std::string& socketPath) {
    // For "/run/user/1000/hub" the folder is "/run/user/1000"; for "/hub" it is empty and "/" is
    // checked instead.
    const std::string dir = socketPath.substr(0, socketPath.rfind('/'));
    struct stat st {};
    if (::stat(dir.empty() ? "/" : dir.c_str(), &st) != 0) throw systemError(dir);
    // Any permission bit for group or others fails the check: 0700 passes, 0750 does not.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        throw std::runtime_error(dir + " must belong to this user with mode 0700");
}

}  // namespace

HubServer::HubServer(ServerOptions options) : options_(std::move(options)) {
    const std::string& path = options_.socketPath;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) throw std::runtime_error("socket path too long");
    // Copies the terminating zero too, which the size check above leaves room for.
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    checkPrivateFolder(path);

    // The lock, held for the daemon's life, decides which of two starting daemons serves.
    const std::string lockPath = path + ".lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) throw systemError(lockPath);
    // LOCK_NB makes a second daemon fail at once instead of waiting; the lock lasts until lockFd_
    // is closed or the process ends.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(lockFd_);
        throw EAlreadyRunning("a hub is already running at " + path);
    }

    ::unlink(path.c_str());  // left by a daemon that died
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) throw systemError("socket");
    // With umask 0177 the socket is created without group or other permissions, so there is no
    // moment before chmod when others can connect.
    const mode_t old = ::umask(0177);
    const int bound = ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (bound != 0 || ::chmod(path.c_str(), 0600) != 0) throw systemError(path);
    if (::listen(listenFd_, 16) != 0) throw systemError("listen");
    // stop() writes into this pipe so a blocked poll() returns.
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw systemError("pipe");

    // A port that fails to open is reported and skipped; the daemon still starts and serves the
    // other channels.
    for (const auto& [channel, config] : options_.bindings) {
        auto port = std::make_unique<Port>();
        port->channel = channel;
        const auto name = configValue(config, "PortName");
        // TCP is chosen when PortName is a TCP name, or when there is no PortName but a Host;
        // everything else is a serial device.
        if ((name && isTcpPortName(*name)) || (!name && configValue(config, "Host"))) {
            port->tcp = std::make_unique<TTcpLink>();
            port->tcp->Configure(config);
            if (!port->tcp->Open("")) {
                std::cerr << "tarqcommhub: channel " << channel << ": " << port->tcp->OpenFailure()
                          << "\n";
                continue;
            }
        } else {
            TLumoCommDevice& d = port->device;
            d.DllMode = true;
            applySerialSettings(d, config);
            try {
                d.SetActive(true);
            } catch (const ELumoCommError& e) {
                std::cerr << "tarqcommhub: channel " << channel << ": " << e.what() << " ("
                          << e.detail() << ")\n";
                continue;
            }
        }
        Port& p = *port;
        // A serial channel is named by its configured PortName, a TCP one by the link's own name.
        // The writer refers to the Port, so dropPort must unbind the channel before the port is
        // erased.
        state_.bindPort(channel, name && !p.tcp ? *name : p.name(),
                        [this, &p](std::string_view bytes) { return queueForPort(p, bytes); });
        ports_.push_back(std::move(port));
    }
}

// The socket file is unlinked before the lock is closed, so a daemon that takes the lock next
// cannot have its fresh socket removed by this one.
HubServer::~HubServer() {
    for (auto& [fd, s] : sessions_)
        ::close(fd);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(options_.socketPath.c_str());
    }
    for (int fd : wakePipe_)
        if (fd >= 0) ::close(fd);
    if (lockFd_ >= 0) ::close(lockFd_);
}

// Only write() is called, which is allowed in a signal handler; the pipe is non-blocking, so a
// full pipe cannot hang the handler.
void HubServer::stop() {
    const char byte = 1;
    (void)!::write(wakePipe_[1], &byte, 1);
}

// The earliest parked-wait deadline or idle deadline; -1 means poll waits without limit. Rounding
// up keeps poll from waking just before a deadline and spinning: 2.3 ms left gives 3, a passed
// deadline gives 0.
int HubServer::pollTimeoutMs() const {
    auto until = Clock::time_point::max();
    for (const auto& [fd, s] : sessions_)
        if (s->wait) until = std::min(until, s->wait->deadline);
    if (options_.idleExit.count() > 0) until = std::min(until, idleSince_ + options_.idleExit);
    if (until == Clock::time_point::max()) return -1;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 1 << 30));
}

void HubServer::run() {
    for (;;) {
        // Rebuilt on every pass because sessions and ports come and go between passes.
        std::vector<pollfd> fds{{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        for (const auto& [fd, s] : sessions_)
            fds.push_back({fd, static_cast<short>(POLLIN | (s->out.empty() ? 0 : POLLOUT)), 0});
        const std::size_t firstPort = fds.size();
        for (const auto& p : ports_)
            fds.push_back({p->fd(), static_cast<short>(POLLIN | (p->waiting() ? POLLOUT : 0)), 0});

        const int ready = ::poll(fds.data(), fds.size(), pollTimeoutMs());
        if (ready < 0 && errno != EINTR) throw systemError("poll");
        // Any event on the wake pipe ends the loop; the pipe is not drained.
        if (fds[1].revents) return;
        // One accept per pass; further pending connections keep the listening socket readable for
        // the next pass.
        if (fds[0].revents & POLLIN) acceptClient();

        for (std::size_t i = 2; i < firstPort; ++i) {
            const auto it = sessions_.find(fds[i].fd);
            if (it == sessions_.end() || !fds[i].revents) continue;
            Session& s = *it->second;
            // Flush comes before read because readClient may close the session and erase `s`.
            if (fds[i].revents & POLLOUT) flush(s);
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) readClient(s);
        }
        for (std::size_t i = firstPort; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            for (auto& p : ports_)
                if (p->fd() == fds[i].fd) {
                    if (fds[i].revents & POLLOUT) flushPort(*p);
                    // flushPort may just have dropped this port, so it is read only if still
                    // active.
                    if (p->active() && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                        readPort(*p);
                    break;
                }
        }
        // Inactive ports are erased only after both loops, so no loop walks ports_ while it
        // shrinks.
        std::erase_if(ports_, [](const auto& p) { return !p->active(); });
        // Runs after the port reads so bytes that arrived in this pass can answer waiting clients
        // at once.
        answerWaits();

        // Any session, held side, bound port or channel keeps resetting the idle clock, so the
        // daemon exits only after idleExit of uninterrupted idleness.
        if (!sessions_.empty() || !state_.idle() || !ports_.empty())
            idleSince_ = Clock::now();
        else if (options_.idleExit.count() > 0 && Clock::now() - idleSince_ >= options_.idleExit)
            return;
    }
}

void HubServer::acceptClient() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    ucred peer{};
    socklen_t len = sizeof peer;
    // Connections from another user are closed at once.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::geteuid()) {
        ::close(fd);  // only our own user's programs share our lines
        return;
    }
    // Ids start at 1 and only grow, so HubState never confuses a new session with a closed one
    // that had the same descriptor.
    sessions_[fd] = std::make_unique<Session>(Session{fd, nextSession_++, {}, {}, {}});
}

void HubServer::readClient(Session& s) {
    char buf[65536];
    const ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // Zero is end of file; any error other than EAGAIN or EINTR also closes. The session is
    // destroyed by erase, so `s` must not be used afterwards.
    if (n <= 0) {
        state_.release(s.id);
        ::close(s.fd);
        sessions_.erase(s.fd);
        return;
    }
    s.in.append(buf, static_cast<std::size_t>(n));
    serve(s);
}

// Handles whole frames in order until one parks a wait; the frames after it stay in `in` until
// answerWaits() answers the wait and calls serve again.
void HubServer::serve(Session& s) {
    // Copied because erasing the session destroys `s` before the descriptor is needed.
    const int fd = s.fd;
    try {
        while (!s.wait) {
            const auto request = takeFrame(s.in);
            if (!request) break;
            if (const auto reply = handle(s, *request)) s.out += frame(*reply);
        }
    } catch (const ProtocolError&) {
        state_.release(s.id);
        ::close(fd);
        sessions_.erase(fd);
        return;
    }
    flush(s);
}

void HubServer::flush(Session& s) {
    while (!s.out.empty()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
        const ssize_t n = ::send(s.fd, s.out.data(), s.out.size(), MSG_NOSIGNAL);
        if (n <= 0) return;  // the rest goes when the socket takes it; a dead peer shows as EOF
        s.out.erase(0, static_cast<std::size_t>(n));
    }
}

// The order in which each case reads its fields is the request format; every successful reply
// starts with status byte 0 from `ok`.
std::optional<std::string> HubServer::handle(Session& s, const std::string& request) {
    Reader r(request);
    Writer ok;
    ok.u8(0);
    const auto op = static_cast<Op>(r.u8());
    switch (op) {
        case Op::Connect: {
            const int channel = r.i32();
            const std::string name = r.str();
            const bool master = r.u8() != 0;
            const std::string link = r.str();
            return ok.u8(state_.connect(s.id, channel, name, master, link) ? 1 : 0).body();
        }
        case Op::Disconnect:
            state_.disconnect(s.id, readLink(r));
            return ok.body();
        case Op::GetChannel: {
            const int index = r.i32();
            if (const auto id = state_.channelAt(index)) return ok.i32(*id).body();
            return refused("no channel at index " + std::to_string(index));
        }
        case Op::GetChannelCount:
            return ok.i32(state_.channelCount()).body();
        case Op::GetChannelName: {
            const int channel = r.i32();
            if (const auto name = state_.channelName(channel)) return ok.str(*name).body();
            return refused("no channel " + std::to_string(channel));
        }
        case Op::GetSlaveCount:
            // GetSlaveCount gives the bytes waiting for the channel's slave side, GetMasterCount
            // those waiting for its master.
            return ok.i32(state_.waiting({r.i32(), false})).body();
        case Op::GetMasterCount:
            return ok.i32(state_.waiting({r.i32(), true})).body();
        case Op::ReadByte: {
            const auto byte = state_.readByte(readLink(r));
            // A present flag and then the byte; 0 stands in the byte field when nothing was
            // queued.
            return ok.u8(byte ? 1 : 0).u8(byte.value_or(0)).body();
        }
        case Op::ReadText: {
            const LinkRef link = readLink(r);
            return readReply(link, r.i32());
        }
        case Op::WriteString: {
            const LinkRef link = readLink(r);
            return ok.u8(state_.write(link, r.str()) ? 1 : 0).body();
        }
        case Op::Reset:
            state_.reset(readLink(r));
            return ok.body();
        case Op::WaitForInput:
        case Op::ReadWait: {
            PendingWait wait;
            wait.link = readLink(r);
            // A negative time counts as 0, which answers at once.
            const int ms = std::max(r.i32(), 0);
            wait.takeBytes = op == Op::ReadWait;
            // Only ReadWait carries a count, so the two requests differ in length.
            if (wait.takeBytes) wait.count = r.i32();
            // A ReadWait of 500 ms on an empty queue parks until bytes come or 500 ms pass; with
            // bytes already waiting it is answered now.
            if (ms == 0 || state_.waiting(wait.link) > 0) return answer(wait);
            wait.deadline = Clock::now() + std::chrono::milliseconds(ms);
            s.wait = wait;
            return std::nullopt;
        }
    }
    // Reached for an op value no case names; the `ok` body is discarded.
    return refused("unknown operation");
}

std::string HubServer::readReply(LinkRef link, int count) {
    Writer w;
    // The flag lets a client tell an unknown channel from an empty queue, since both give empty
    // text.
    const bool known = state_.channelName(link.channel).has_value();
    w.u8(0).u8(known ? 1 : 0).str(state_.readText(link, count));
    return w.body();
}

std::string HubServer::answer(const PendingWait& wait) {
    if (wait.takeBytes) return readReply(wait.link, wait.count);
    Writer w;
    // On time-out this is the count at that moment, possibly 0.
    w.u8(0).i32(state_.waiting(wait.link));
    return w.body();
}

// Sessions are served in a second pass because serve() may erase a session, which would break the
// first loop's iteration over sessions_.
void HubServer::answerWaits() {
    const auto now = Clock::now();
    std::vector<int> answered;
    for (auto& [fd, s] : sessions_) {
        if (!s->wait) continue;
        if (state_.waiting(s->wait->link) == 0 && now < s->wait->deadline) continue;
        s->out += frame(answer(*s->wait));
        s->wait.reset();
        answered.push_back(fd);
    }
    for (int fd : answered)
        if (const auto it = sessions_.find(fd); it != sessions_.end()) serve(*it->second);
}

void HubServer::readPort(Port& p) {
    if (p.tcp) {
        std::string bytes;
        if (!p.tcp->ReadAvailable(bytes)) return dropPort(p, "the connection has gone");
        if (!bytes.empty()) state_.fromPort(p.channel, bytes);
        return;
    }
    // Serial reads take exactly what the device reports waiting; a readable line with nothing
    // waiting is treated as gone.
    const int waiting = p.device.InputCount();
    if (waiting <= 0) {
        // Readable with nothing to read: the line has gone.
        dropPort(p, "the line has gone");
        return;
    }
    std::string bytes;
    if (!p.device.Read(bytes, waiting)) {
        dropPort(p, "read failed with status " + std::to_string(p.device.LastStatus()));
        return;
    }
    state_.fromPort(p.channel, bytes);
}

bool HubServer::queueForPort(Port& p, std::string_view bytes) {
    // The check counts only unsent bytes. With 1,048,000 waiting, 1,000 more pass the 1,048,576
    // limit and the whole write is refused; nothing is queued in part.
    if (p.waiting() + bytes.size() > kPortQueueLimit) {
        // Reported once per stall; `full` stays set until flushPort empties the queue.
        if (!p.full)
            std::cerr << "tarqcommhub: channel " << p.channel << ": port " << p.name()
                      << " is not taking bytes (" << p.waiting()
                      << " waiting); writes refused until it drains\n";
        p.full = true;
        return false;
    }
    // Written when poll() finds the port writable: dropping a failed port here would unbind it
    // from inside the channel's own call.
    p.out.append(bytes);
    return true;
}

void HubServer::flushPort(Port& p) {
    while (p.waiting() > 0) {
        const ssize_t n = ::write(p.fd(), p.out.data() + p.sent, p.waiting());
        // An interrupted write is retried; EAGAIN stops the loop and keeps the rest queued.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // POLLOUT tells us when
        if (n <= 0) {
            dropPort(p, n < 0 ? std::string("write failed: ") + std::strerror(errno)
                              : std::string("write took nothing"));
            return;
        }
        p.sent += static_cast<std::size_t>(n);
    }
    // With 1,000 bytes queued, 600 sent cuts `out` to 400, 400 sent leaves it as is; everything
    // sent empties it.
    if (p.sent >= p.out.size() / 2) {
        p.out.erase(0, p.sent);
        p.sent = 0;
    }
    if (p.out.empty()) p.full = false;
}

void HubServer::dropPort(Port& p, const std::string& why) {
    std::cerr << "tarqcommhub: channel " << p.channel << ": port " << p.name() << ": " << why
              << "; unbound\n";
    // Unbound first, so later channel writes go to the slave queue instead of this port; closing
    // the line makes active() false, and run() then erases the port.
    state_.unbindPort(p.channel);
    p.out.clear();
    p.sent = 0;
    if (p.tcp)
        p.tcp->Close();
    else
        p.device.SetActive(false);
}

}  // namespace tarq::hub
