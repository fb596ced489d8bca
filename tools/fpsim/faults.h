#pragma once
// Faults the virtual printer can be told to show. Conditions stay until cleared; the "next"
// faults count down as they are used. Safe to change from any thread while the printer runs.
#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace tarq::fpsim {

class Faults {
public:
    using Ms = std::chrono::milliseconds;

    // Faults aimed at one request (a command frame or a status poll), numbered from 1 as the
    // printer takes them (WireSession::requests()).
    enum class Target {
        DropRequest,  // lost on the wire: never reaches the printer
        DropReply,    // carried out, its answer lost
        LateReply,    // carried out, its answer sent just before the answer to the next request
        HangUp,       // carried out, its answer lost, then the line goes away until reopened
        Restart,      // carried out, then the printer is switched off and on: its answer and
                      // whatever was in transit are lost, its state is kept, the line goes away
    };

    void setSilent(bool on) { set(silent_, on); }
    void setOffline(bool on) { set(offline_, on); }
    void setPaperOut(bool on) { set(paperOut_, on); }
    void setMechanismError(bool on) { set(mechanismError_, on); }
    void setDelay(Ms delay) { set(delay_, delay); }
    void cutNextReplies(int count) { set(cut_, count); }
    void corruptNextReplies(int count) { set(corrupt_, count); }
    void nakNextCommands(int count) { set(nak_, count); }
    void failNextCommand(int nativeError) { set(nativeError_, std::optional<int>(nativeError)); }
    void aim(Target kind, int request) {
        std::lock_guard lock(mutex_);
        targets_.push_back({kind, request});
    }
    void clear() {
        std::lock_guard lock(mutex_);
        targets_.clear();
        silent_ = offline_ = paperOut_ = mechanismError_ = false;
        delay_ = Ms{0};
        cut_ = corrupt_ = nak_ = 0;
        nativeError_.reset();
    }

    bool silent() const { return get(silent_); }
    bool offline() const { return get(offline_); }
    bool paperOut() const { return get(paperOut_); }
    bool mechanismError() const { return get(mechanismError_); }
    // Off-line, out of paper or faulty: a printer that stops (PrinterModel::holdsFrames) waits.
    bool stopped() const {
        std::lock_guard lock(mutex_);
        return offline_ || paperOut_ || mechanismError_;
    }
    Ms delay() const { return get(delay_); }
    bool takeCut() { return take(cut_); }
    bool takeCorrupt() { return take(corrupt_); }
    bool takeNak() { return take(nak_); }
    std::optional<int> takeNativeError() {
        std::lock_guard lock(mutex_);
        auto error = nativeError_;
        nativeError_.reset();
        return error;
    }

    std::optional<Target> takeTarget(int request) {
        std::lock_guard lock(mutex_);
        for (auto it = targets_.begin(); it != targets_.end(); ++it) {
            if (it->request != request) continue;
            const auto kind = it->kind;
            targets_.erase(it);
            return kind;
        }
        return std::nullopt;
    }

private:
    struct Aimed {
        Target kind;
        int request;
    };

    template <class T, class V>
    void set(T& field, V value) {
        std::lock_guard lock(mutex_);
        field = value;
    }
    template <class T>
    T get(const T& field) const {
        std::lock_guard lock(mutex_);
        return field;
    }
    bool take(int& count) {
        std::lock_guard lock(mutex_);
        if (count <= 0) return false;
        --count;
        return true;
    }

    mutable std::mutex mutex_;
    bool silent_ = false;
    bool offline_ = false;
    bool paperOut_ = false;
    bool mechanismError_ = false;
    Ms delay_{0};
    int cut_ = 0;
    int corrupt_ = 0;
    int nak_ = 0;
    std::optional<int> nativeError_;
    std::vector<Aimed> targets_;
};

}  // namespace tarq::fpsim
