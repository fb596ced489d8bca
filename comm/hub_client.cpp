/*
 * Connects to the hub daemon over a Unix stream socket and starts the daemon when none answers.
 * HubSession owns the socket and turns each request into one framed round trip under its mutex, so
 * replies always pair with their requests; after any stream failure it closes the socket and every
 * later call fails at once. TTarqCommHub, TTarqCommChannel and TTarqCommLink hold the same shared
 * session, build request bodies with hub::Writer and decode result bytes with hub::Reader.
 * CreateNew tries the running hub, then starts the daemon through a double fork and a ready pipe,
 * then connects again.
 */
#include "comm/hub_client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tarq::comm {
namespace {

using Clock = std::chrono::steady_clock;

// How long a newly started daemon may take to listen.
constexpr int kStartTimeoutMs = 5000;

// Candidates in the order tried: the TARQ_COMMHUB variable when it is set and non-empty, then the
// daemon beside this executable (skipped when /proc/self/exe cannot be read), then a bare name for
// a PATH search.
std::vector<std::string> daemonCandidates() {
    std::vector<std::string> paths;
    if (const char* env = std::getenv("TARQ_COMMHUB"); env && *env) paths.emplace_back(env);
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) paths.push_back((exe.parent_path() / "tarqcommhub").string());
    paths.emplace_back("tarqcommhub");  // from the PATH
    return paths;
}

// Starts the daemon detached from this process (it outlives it) and waits until it listens or
// gives up. False when no daemon could be started; another one may be running by then.
bool startDaemon() {
    // O_CLOEXEC keeps both ends out of any other program this process starts; only the daemon is
    // meant to inherit the write end.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return false;
    // The grandchild has the same descriptor numbers, so the parent's number for the write end is
    // valid in the daemon.
    const std::string readyFd = std::to_string(ready[1]);
    const std::vector<std::string> candidates = daemonCandidates();
    // All argv arrays are built before fork, because the child may only make async-signal-safe
    // calls and cannot allocate. Their pointers refer to `candidates` and `readyFd`, which stay
    // alive until exec.
    std::vector<std::vector<char*>> argvs;
    for (const std::string& path : candidates)
        argvs.push_back({const_cast<char*>(path.c_str()), const_cast<char*>("--ready-fd"),
                         const_cast<char*>(readyFd.c_str()), const_cast<char*>("--idle-exit"),
                         const_cast<char*>("30"), nullptr});

    // Only async-signal-safe calls between fork and exec: this process may have threads.
    const pid_t child = ::fork();
    // The first child starts a new session, forks again and exits at once. The grandchild, which
    // becomes the daemon, then has no parent waiting on it and outlives this process.
    if (child == 0) {
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        ::fcntl(ready[1], F_SETFD, 0);
        // Only stdin and stdout go to /dev/null; stderr stays as inherited.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
        }
        // execv and execvp return only on failure, so each candidate is tried in turn; a name
        // containing a slash is run as a path and any other name is searched on the PATH.
        for (auto& argv : argvs) {
            if (std::strchr(argv[0], '/'))
                ::execv(argv[0], argv.data());
            else
                ::execvp(argv[0], argv.data());
        }
        ::_exit(127);
    }
    ::close(ready[1]);
    if (child < 0) {
        ::close(ready[0]);
        return false;
    }
    // Reaps the short-lived first child and retries when a signal interrupts the wait.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    pollfd pfd{ready[0], POLLIN, 0};
    char byte = 0;
    // True only when a byte arrives within kStartTimeoutMs. When every write end has closed, poll
    // returns at once and read returns 0, so the result is false without waiting.
    const bool listening = ::poll(&pfd, 1, kStartTimeoutMs) > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return listening;
}

}  // namespace

std::shared_ptr<HubSession> HubSession::connectRunning() {
    const std::string path = hub::socketPath();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Must leave room for the terminating NUL, which the memcpy copies along with the path.
    if (path.size() >= sizeof addr.sun_path) throw EHubError("hub socket path too long: " + path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw EHubError(std::string("cannot create a socket: ") + std::strerror(errno));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        const int err = errno;
        ::close(fd);
        // Raised as the EHubUnavailable subclass so that CreateNew can tell "nobody listening"
        // apart from other failures and start a daemon.
        throw EHubUnavailable("no hub is running at " + path + " (" + std::strerror(err) + ")");
    }
    // Talk only to a hub of our own user.
    ucred peer{};
    socklen_t len = sizeof peer;
    // SO_PEERCRED reports the credentials of the process at the other end of the socket; its pid
    // is kept as the server pid.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        throw EHubError("the hub at " + path + " belongs to another user");
    }
    // The constructor is private, so the object is created with new here instead of make_shared.
    return std::shared_ptr<HubSession>(new HubSession(fd, peer.pid));
}

HubSession::~HubSession() {
    if (fd_ >= 0) ::close(fd_);
}

// Always throws. Callers rely on this, for example the send loop never adds a failed count to
// `sent`.
void HubSession::fail(const std::string& why) {
    // The stream is out of step now; later calls fail at once instead of reading stale replies.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw EHubError("hub connection failed: " + why);
}

// The mutex is held for the whole round trip, so requests from several threads cannot interleave
// their bytes or take each other's replies.
std::string HubSession::call(const hub::Writer& request, int replyTimeoutMs) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0) throw EHubError("hub connection is closed");
    const std::string out = request.frame();
    // Loops over partial sends. MSG_NOSIGNAL makes a closed peer return an error instead of
    // raising SIGPIPE.
    for (std::size_t sent = 0; sent < out.size();) {
        const ssize_t n = ::send(fd_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(std::strerror(errno));
        sent += static_cast<std::size_t>(n);
    }
    // One deadline covers every poll for this reply, so repeated partial reads cannot stretch the
    // wait past replyTimeoutMs.
    const auto deadline = Clock::now() + std::chrono::milliseconds(replyTimeoutMs);
    std::string in;
    for (;;) {
        std::optional<std::string> body;
        try {
            // Checks for a complete frame before each receive. On the first pass `in` is empty, so
            // this yields nothing.
            body = hub::takeFrame(in);
        } catch (const hub::ProtocolError& e) {
            fail(e.what());
        }
        if (body) {
            try {
                hub::Reader reply(*body);
                // A refusal is thrown directly, not through fail(): the whole frame has been
                // consumed, so the stream is still in step and the connection stays usable.
                if (reply.u8() != 0) throw EHubError("hub refused: " + reply.str());
                // The results are the body without its leading result byte.
                return std::string(body->substr(1));
            } catch (const hub::ProtocolError& e) {
                fail(e.what());
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) fail("no reply in time");
        pollfd pfd{fd_, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        // A poll timeout, or a poll error other than EINTR, goes back round the loop, and the
        // deadline check ends the wait.
        if (ready <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte receive means the hub closed its end.
        if (n <= 0) fail(n == 0 ? "the hub went away" : std::strerror(errno));
        in.append(buf, static_cast<std::size_t>(n));
    }
}

// A link is addressed by its channel id and a master byte; each operation appends its own
// arguments after this prefix.
hub::Writer TTarqCommLink::request(hub::Op op) const {
    hub::Writer w;
    w.u8(static_cast<std::uint8_t>(op)).i32(channelId_).u8(master_ ? 1 : 0);
    return w;
}

TTarqCommChannel TTarqCommLink::GetLinkChannel() const {
    return {session_, channelId_};
}

// The reply holds a delivered flag and a byte; `byte` is left untouched when nothing was
// delivered.
bool TTarqCommLink::ReadByte(std::uint8_t& byte) const {
    const std::string results = session_->call(request(hub::Op::ReadByte));
    hub::Reader r(results);
    const bool delivered = r.u8() != 0;
    const std::uint8_t value = r.u8();
    if (delivered) byte = value;
    return delivered;
}

namespace {
// A ReadText or ReadWait reply: the bytes go to `text` when the hub delivered them.
bool takeText(const std::string& results, std::string& text) {
    hub::Reader r(results);
    const bool delivered = r.u8() != 0;
    std::string bytes = r.str();
    if (delivered) text = std::move(bytes);
    return delivered;
}
}  // namespace

bool TTarqCommLink::ReadText(std::string& text, int count) const {
    return takeText(session_->call(request(hub::Op::ReadText).i32(count)), text);
}

bool TTarqCommLink::WriteString(std::string_view bytes) const {
    return hub::Reader(session_->call(request(hub::Op::WriteString).str(bytes))).u8() != 0;
}

void TTarqCommLink::Reset() const {
    session_->call(request(hub::Op::Reset));
}

int TTarqCommLink::WaitForInput(int timeoutMs) const {
    // A negative wait is clamped to 0. The reply timeout adds the normal allowance to the hub's
    // wait: 2000 ms waits up to 7000 ms for the reply.
    timeoutMs = std::max(timeoutMs, 0);
    return hub::Reader(session_->call(request(hub::Op::WaitForInput).i32(timeoutMs),
                                      timeoutMs + HubSession::kReplyTimeoutMs))
        .i32();
}

bool TTarqCommLink::ReadWait(std::string& text, int timeoutMs, int count) const {
    timeoutMs = std::max(timeoutMs, 0);
    return takeText(session_->call(request(hub::Op::ReadWait).i32(timeoutMs).i32(count),
                                   timeoutMs + HubSession::kReplyTimeoutMs),
                    text);
}

namespace {
// Channel queries carry only the operation and an id, without the link's master byte.
hub::Writer channelRequest(hub::Op op, int id) {
    hub::Writer w;
    w.u8(static_cast<std::uint8_t>(op)).i32(id);
    return w;
}
}  // namespace

std::string TTarqCommChannel::GetChannelName() const {
    return hub::Reader(session_->call(channelRequest(hub::Op::GetChannelName, id_))).str();
}

int TTarqCommChannel::GetSlaveCount() const {
    return hub::Reader(session_->call(channelRequest(hub::Op::GetSlaveCount, id_))).i32();
}

int TTarqCommChannel::GetMasterCount() const {
    return hub::Reader(session_->call(channelRequest(hub::Op::GetMasterCount, id_))).i32();
}

TTarqCommHub TTarqCommHub::GetRunning() {
    return TTarqCommHub(HubSession::connectRunning());
}

TTarqCommHub TTarqCommHub::CreateNew() {
    try {
        return GetRunning();
    } catch (const EHubUnavailable&) {
    }
    // When the start fails, another client may have started a daemon in the meantime, so one more
    // connection attempt is made before giving up.
    if (!startDaemon()) {
        // Another client may have started one at the same time.
        try {
            return GetRunning();
        } catch (const EHubUnavailable&) {
            throw EHubError("cannot start the hub daemon tarqcommhub");
        }
    }
    // After a successful start, an EHubUnavailable from this attempt reaches the caller as it is.
    return GetRunning();
}

std::optional<TTarqCommLink> TTarqCommHub::Connect(int channelId, const std::string& channelName,
                                                   bool master, const std::string& linkName) const {
    hub::Writer w;
    w.u8(static_cast<std::uint8_t>(hub::Op::Connect))
        .i32(channelId)
        .str(channelName)
        .u8(master ? 1 : 0)
        .str(linkName);
    // A result byte of 0 means the hub declined the link. The returned link is built locally and
    // shares this hub's session.
    if (hub::Reader(session_->call(w)).u8() == 0) return std::nullopt;
    return TTarqCommLink(session_, channelId, master);
}

void TTarqCommHub::Disconnect(const TTarqCommLink& link) const {
    hub::Writer w;
    w.u8(static_cast<std::uint8_t>(hub::Op::Disconnect))
        .i32(link.ChannelId())
        .u8(link.IsMaster() ? 1 : 0);
    session_->call(w);
}

// The hub refuses a bad index, so call() throws EHubError instead of returning an id.
TTarqCommChannel TTarqCommHub::GetChannel(int index) const {
    return {session_,
            hub::Reader(session_->call(channelRequest(hub::Op::GetChannel, index))).i32()};
}

int TTarqCommHub::GetChannelCount() const {
    hub::Writer w;
    w.u8(static_cast<std::uint8_t>(hub::Op::GetChannelCount));
    return hub::Reader(session_->call(w)).i32();
}

}  // namespace tarq::comm
