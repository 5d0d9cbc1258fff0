// The desktop clipboard through X11: the CLIPBOARD selection.
//
// One hidden window and one event thread own the connection.  The thread
// serves other programs' requests from a snapshot of our text, and carries
// out the conversions that the clipboard's opener asks for; the opener waits
// for them.  Every wait for another program has a deadline.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/cp1252.h"
#include "internal.h"

namespace orvek::platform::detail {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kAnswerTimeout = 1500ms;    // owner's answer to a conversion
constexpr auto kIncrIdleTimeout = 3000ms;  // gap between two INCR chunks, either way
constexpr auto kOwnTimeout = 1000ms;       // our own timestamp round trip
constexpr auto kSaveIdleTimeout = 2000ms;  // clipboard manager at exit: gap between its steps
constexpr auto kSaveTotalTimeout = 10s;    // ... and in all
constexpr auto kCallerSafetyTimeout = 120s;
constexpr std::size_t kReceiveLimit = std::size_t{512} << 20;

// What we serve, converted once when the text is set.
struct Payload {
  std::string cp1252;  // as set, for the keeper
  std::string utf8;
  std::string latin1;
  bool latin1_exact = true;
};

struct Result {
  bool ok = false;
  bool ours = false;      // we own the selection: read our own data
  bool no_owner = false;  // nobody owns it: nothing to read
  bool refused = false;   // the owner answered but has no such target
  Atom type = None;
  int format = 0;
  std::string data;  // format 8: bytes; format 32: unsigned long items
  std::vector<std::string> target_names;  // filled for TARGETS
};

struct Request {
  enum class Kind { Own, Convert } kind = Kind::Convert;
  Atom target = None;
  bool done = false;  // under the backend mutex
  Result result;      // written before `done`, read after it
};

struct Outgoing {
  Window requestor = None;
  Atom property = None;
  Atom type = None;
  std::shared_ptr<const Payload> keep;  // keeps `bytes` alive
  const std::string* bytes = nullptr;
  std::size_t offset = 0;
  Clock::time_point deadline;
};

// X errors on our connection come from requestors that vanished in the middle
// of a transfer (BadWindow); they must not end the process.  Errors of other
// connections in the process go to whatever handler was there before.
std::atomic<Display*> g_display{nullptr};
std::atomic<XErrorHandler> g_previous_handler{nullptr};

int on_x_error(Display* dpy, XErrorEvent* ev) {
  const XErrorHandler previous = g_previous_handler.load();
  if (dpy == g_display.load() || !previous) return 0;
  return previous(dpy, ev);
}

// Xlib's own handler for a lost connection ends the process (from our event
// thread, at that); for our connection the clipboard just stops working.
std::atomic<XIOErrorHandler> g_previous_io_handler{nullptr};

int on_x_io_error(Display* dpy) {
  const XIOErrorHandler previous = g_previous_io_handler.load();
  if (dpy == g_display.load() || !previous) return 0;
  return previous(dpy);
}

// Xlib's handlers belong to the whole process, and this code may be a module
// that is unloaded later: the handlers that were there before go back at
// shutdown, or the next X error of the host would jump into unmapped code.
void install_error_handlers() {
  const XErrorHandler previous = XSetErrorHandler(on_x_error);
  if (previous != on_x_error) g_previous_handler.store(previous);
  const XIOErrorHandler previous_io = XSetIOErrorHandler(on_x_io_error);
  if (previous_io != on_x_io_error) g_previous_io_handler.store(previous_io);
}

void restore_error_handlers() {
  // A handler installed after ours stays: it was chained to ours, but putting
  // ours back over it would lose it for good.
  const XErrorHandler current = XSetErrorHandler(g_previous_handler.load());
  if (current != on_x_error) XSetErrorHandler(current);
  const XIOErrorHandler current_io = XSetIOErrorHandler(g_previous_io_handler.load());
  if (current_io != on_x_io_error) XSetIOErrorHandler(current_io);
  g_previous_handler.store(nullptr);
  g_previous_io_handler.store(nullptr);
}

class X11Backend final : public Backend {
 public:
  // `hands_over`: at shutdown, text that no clipboard manager took goes to
  // the keeper program.  The keeper itself does not hand over.
  static std::unique_ptr<X11Backend> create(bool hands_over) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return nullptr;
    std::unique_ptr<X11Backend> b(new (std::nothrow) X11Backend(dpy, hands_over));
    if (!b) {
      XCloseDisplay(dpy);
      return nullptr;
    }
    if (!b->start()) return nullptr;
    return b;
  }

  ~X11Backend() override {
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) {
      // exit() called on the event thread itself: it cannot wait for itself.
      thread_.detach();
      return;
    }
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      wake();
      thread_.join();
    }
    if (!display_closed_) {
      if (win_ != None && !io_dead_) XDestroyWindow(dpy_, win_);
      XCloseDisplay(dpy_);
    }
    if (handlers_installed_) restore_error_handlers();
    g_display.store(nullptr);
    if (wake_[0] >= 0) close(wake_[0]);
    if (wake_[1] >= 0) close(wake_[1]);
    block_release(own_block_);
    block_release(fetched_block_);
  }

  // --- the opener's side --------------------------------------------------

  bool empty() override {
    drop_own();
    drop_fetched();
    offer_.reset();
    // Taking the selection with no text is what makes the clipboard empty
    // for every other program too.  Already ours: nothing to ask the server.
    return owned_mirror_.load() || own();
  }

  bool set_text(HGLOBAL block) override {
    std::string text;
    if (!block_text(block, text)) return false;
    std::shared_ptr<Payload> p;
    try {
      p = std::make_shared<Payload>();
      p->utf8 = cp1252_to_utf8(text);
      p->latin1 = cp1252_to_latin1(text);
      p->latin1_exact = cp1252_is_latin1(text);
      p->cp1252 = std::move(text);
    } catch (const std::bad_alloc&) {
      return false;
    }
    drop_fetched();
    offer_.reset();
    {
      std::lock_guard lock(mutex_);
      payload_ = std::move(p);
    }
    if (!owned_mirror_.load() && !own()) {
      std::lock_guard lock(mutex_);
      payload_.reset();
      return false;
    }
    if (own_block_ != block) block_release(own_block_);
    own_block_ = block;
    return true;
  }

  std::vector<UINT> formats() override {
    offer_.reset();  // a new walk looks again
    const Offer& o = offer();
    if (o.ours) {
      if (own_block_) return {CF_TEXT};
      return {};
    }
    std::vector<UINT> out;
    if (o.answered) {
      if (!o.text_targets.empty()) out.push_back(CF_TEXT);
      for (const std::string& name : o.other_targets) {
        const UINT f = registered_format(name);
        if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
      }
    } else if (o.refused && text()) {
      // Some old owners refuse TARGETS but do give their text.
      out.push_back(CF_TEXT);
    }
    return out;
  }

  HGLOBAL text() override {
    if (fetched_block_) return fetched_block_;
    const Offer& o = offer();
    if (o.ours) return own_block_;
    std::vector<Atom> ask;
    if (o.answered)
      ask = o.text_targets;
    else if (o.refused)
      ask = {atom_utf8_, XA_STRING, atom_text_};
    for (Atom target : ask) {
      Result r = convert(target);
      if (r.ours) return own_block_;
      if (r.no_owner || (!r.ok && !r.refused)) return nullptr;  // gone, or never answered
      if (!r.ok || r.format != 8) continue;
      std::string cp1252 = (r.type == XA_STRING) ? latin1_to_cp1252(r.data) : utf8_to_cp1252(r.data);
      fetched_block_ = block_from_text(cp1252);
      if (fetched_block_) block_set_owned(fetched_block_, true);
      return fetched_block_;
    }
    return nullptr;
  }

  void closed() override {
    drop_fetched();
    offer_.reset();
  }

  // Until another program owns the clipboard or the X server is gone.
  void wait_until_not_owner() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return !owned_mirror_.load() || thread_done_; });
  }

 private:
  // What the clipboard's owner offers, looked at once per walk.
  struct Offer {
    bool ours = false;
    bool answered = false;  // the owner listed its targets
    bool refused = false;   // an owner is there but refused TARGETS
    std::vector<Atom> text_targets;  // in the order we ask for them
    std::vector<std::string> other_targets;
  };

  const Offer& offer() {
    if (offer_) return *offer_;
    Offer o;
    Result r = convert(atom_targets_);
    o.ours = r.ours;
    o.refused = r.refused;
    if (!r.ours) drop_own();
    if (r.ok && !r.ours && r.format == 32) {
      o.answered = true;
      // UTF-8 first: STRING and TEXT may lose characters on the way.
      const std::pair<const char*, Atom> text_names[] = {
          {"UTF8_STRING", atom_utf8_},        {"text/plain;charset=utf-8", atom_plain_utf8_},
          {"STRING", XA_STRING},              {"TEXT", atom_text_}};
      for (const auto& [name, atom] : text_names)
        if (std::find(r.target_names.begin(), r.target_names.end(), name) != r.target_names.end())
          o.text_targets.push_back(atom);
      for (const std::string& name : r.target_names)
        if (!is_meta_target(name)) o.other_targets.push_back(name);
    }
    offer_ = std::move(o);
    return *offer_;
  }


  // The keeper is looked for now: at shutdown this code may be in the middle
  // of being unloaded, when the dynamic loader cannot be asked anything.
  X11Backend(Display* dpy, bool hands_over)
      : dpy_(dpy), hands_over_(hands_over), keeper_(hands_over ? keeper_path() : std::string()) {}

  bool start() {
    g_display.store(dpy_);
    install_error_handlers();
    handlers_installed_ = true;
    XSetIOErrorExitHandler(dpy_, &X11Backend::on_io_exit, this);

    const char* names[] = {"CLIPBOARD", "TARGETS", "UTF8_STRING", "TEXT", "TIMESTAMP", "MULTIPLE",
                           "INCR", "ATOM_PAIR", "CLIPBOARD_MANAGER", "SAVE_TARGETS",
                           "ORVEK_CLIPBOARD_DATA", "ORVEK_CLIPBOARD_TIME", "ORVEK_CLIPBOARD_SAVE",
                           "text/plain;charset=utf-8"};
    Atom atoms[std::size(names)];
    if (!XInternAtoms(dpy_, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms))
      return false;
    atom_clipboard_ = atoms[0];
    atom_targets_ = atoms[1];
    atom_utf8_ = atoms[2];
    atom_text_ = atoms[3];
    atom_timestamp_ = atoms[4];
    atom_multiple_ = atoms[5];
    atom_incr_ = atoms[6];
    atom_pair_ = atoms[7];
    atom_manager_ = atoms[8];
    atom_save_targets_ = atoms[9];
    atom_data_ = atoms[10];
    atom_time_ = atoms[11];
    atom_save_ = atoms[12];
    atom_plain_utf8_ = atoms[13];

    XSetWindowAttributes attrs{};
    attrs.event_mask = PropertyChangeMask;
    win_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                         CopyFromParent, CWEventMask, &attrs);
    if (win_ == None) return false;

    long max_request = XMaxRequestSize(dpy_);  // in 4-byte units
    chunk_ = std::clamp<std::size_t>(static_cast<std::size_t>(max_request) * 4 - 1024, 4096, 256 * 1024);

    if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    XFlush(dpy_);
    try {
      thread_ = std::thread([this] { run(); });
    } catch (...) {
      return false;
    }
    return true;
  }

  static void on_io_exit(Display*, void* self) { static_cast<X11Backend*>(self)->io_dead_ = true; }

  // Targets that are not data of their own: protocol targets, and the text
  // encodings behind CF_TEXT.
  static bool is_meta_target(const std::string& n) {
    return n == "TARGETS" || n == "TIMESTAMP" || n == "MULTIPLE" || n == "SAVE_TARGETS" || n == "DELETE" ||
           n == "UTF8_STRING" || n == "STRING" || n == "TEXT" || n == "COMPOUND_TEXT" ||
           n.rfind("text/", 0) == 0;
  }

  void drop_own() {
    block_release(own_block_);
    own_block_ = nullptr;
    std::lock_guard lock(mutex_);
    payload_.reset();
  }

  void drop_fetched() {
    block_release(fetched_block_);
    fetched_block_ = nullptr;
  }

  bool own() {
    Request req;
    req.kind = Request::Kind::Own;
    return submit(req).ok;
  }

  Result convert(Atom target) {
    Request req;
    req.kind = Request::Kind::Convert;
    req.target = target;
    return submit(req);
  }

  Result submit(const Request& r) {
    auto req = std::make_shared<Request>(r);
    std::unique_lock lock(mutex_);
    if (stop_ || thread_done_) return {};
    queue_.push_back(req);
    lock.unlock();
    wake();
    lock.lock();
    if (!cv_.wait_for(lock, kCallerSafetyTimeout, [&] { return req->done; })) return {};
    return std::move(req->result);
  }

  void wake() {
    const char b = 1;
    [[maybe_unused]] ssize_t n = write(wake_[1], &b, 1);
  }

  // --- the event thread ---------------------------------------------------

  void run() {
    bool stopping = false;
    bool saving = false;
    Clock::time_point save_cap{};
    for (;;) {
      while (!io_dead_ && XPending(dpy_)) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        handle(ev);
      }
      if (io_dead_) break;

      if (!stopping) {
        std::lock_guard lock(mutex_);
        stopping = stop_;
      }
      if (stopping && !saving && !save_started_) {
        fail_all();
        saving = begin_save();
        save_started_ = true;
        save_cap = Clock::now() + kSaveTotalTimeout;
      }
      if (saving && (save_done_ || Clock::now() >= std::min(save_deadline_, save_cap))) saving = false;
      if (stopping && !saving) {
        hand_to_keeper_if_nobody_took_it();
        break;
      }

      if (!stopping && !active_) start_next();
      expire(Clock::now());

      XFlush(dpy_);
      if (XPending(dpy_)) continue;

      std::optional<Clock::time_point> next;
      auto consider = [&](Clock::time_point t) { next = next ? std::min(*next, t) : t; };
      if (active_) consider(deadline_);
      for (const Outgoing& o : outgoing_) consider(o.deadline);
      if (saving) consider(std::min(save_deadline_, save_cap));
      int timeout_ms = -1;
      if (next) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
        timeout_ms = static_cast<int>(std::clamp<long long>(left, 0, 60000));
      }
      pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
      poll(fds, 2, timeout_ms);
      if (fds[1].revents & POLLIN) {
        char buf[64];
        while (read(wake_[0], buf, sizeof buf) > 0) {
        }
      }
    }
    fail_all();
    if (io_dead_) {
      // Only the thread that met the lost connection can close it: from any
      // other thread Xlib waits for ever on the display lock it left behind.
      XCloseDisplay(dpy_);
      g_display.store(nullptr);
      display_closed_ = true;
    }
    {
      std::lock_guard lock(mutex_);
      thread_done_ = true;
      owned_mirror_.store(false);
    }
    cv_.notify_all();
  }

  void finish(Result r) {
    std::shared_ptr<Request> req = std::move(active_);
    active_.reset();
    phase_ = Phase::Idle;
    {
      std::lock_guard lock(mutex_);
      req->result = std::move(r);
      req->done = true;
    }
    cv_.notify_all();
  }

  void fail_all() {
    if (active_) finish({});
    std::deque<std::shared_ptr<Request>> left;
    {
      std::lock_guard lock(mutex_);
      left.swap(queue_);
      for (auto& r : left) r->done = true;
    }
    cv_.notify_all();
  }

  void start_next() {
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      active_ = queue_.front();
      queue_.pop_front();
    }
    result_ = {};
    if (active_->kind == Request::Kind::Own) {
      // A real server time is needed to own a selection (owners must answer
      // TIMESTAMP); an empty append to our own window yields one.
      static const unsigned char nothing = 0;
      XChangeProperty(dpy_, win_, atom_time_, XA_INTEGER, 8, PropModeAppend, &nothing, 0);
      phase_ = Phase::WaitTimestamp;
      deadline_ = Clock::now() + kOwnTimeout;
      return;
    }
    const Window owner = XGetSelectionOwner(dpy_, atom_clipboard_);
    if (io_dead_) {
      finish({});
      return;
    }
    if (owner == win_) {
      result_.ok = result_.ours = true;
      finish(std::move(result_));
      return;
    }
    if (owner == None) {
      result_.no_owner = true;
      finish(std::move(result_));
      return;
    }
    XDeleteProperty(dpy_, win_, atom_data_);
    XConvertSelection(dpy_, atom_clipboard_, active_->target, atom_data_, win_, CurrentTime);
    phase_ = Phase::WaitNotify;
    deadline_ = Clock::now() + kAnswerTimeout;
  }

  void expire(Clock::time_point now) {
    if (active_ && now >= deadline_) finish({});  // the other program never answered
    for (auto it = outgoing_.begin(); it != outgoing_.end();) {
      if (now >= it->deadline) {
        const Window w = it->requestor;
        it = outgoing_.erase(it);
        forget_requestor(w);
      } else {
        ++it;
      }
    }
  }

  void handle(const XEvent& ev) {
    switch (ev.type) {
      case SelectionRequest:
        serve(ev.xselectionrequest);
        break;
      case SelectionClear:
        if (ev.xselectionclear.selection == atom_clipboard_ && ev.xselectionclear.window == win_) {
          owned_ = false;
          {
            std::lock_guard lock(mutex_);
            owned_mirror_.store(false);
          }
          cv_.notify_all();
        }
        break;
      case SelectionNotify:
        on_notify(ev.xselection);
        break;
      case PropertyNotify:
        on_property(ev.xproperty);
        break;
      default:
        break;
    }
  }

  void on_notify(const XSelectionEvent& ev) {
    if (ev.requestor != win_) return;
    if (ev.selection == atom_manager_) {
      save_done_ = true;
      save_accepted_ = ev.property != None;
      return;
    }
    if (ev.selection != atom_clipboard_ || phase_ != Phase::WaitNotify || !active_ ||
        ev.target != active_->target)
      return;
    if (ev.property == None) {
      result_.refused = true;
      finish(std::move(result_));
      return;
    }
    std::string bytes;
    Atom type = None;
    int format = 0;
    if (!read_property(win_, ev.property, type, format, bytes, true)) {
      result_.refused = true;
      finish(std::move(result_));
      return;
    }
    if (type == atom_incr_) {
      // Reading the INCR property deleted it, which tells the owner to start.
      phase_ = Phase::Incr;
      deadline_ = Clock::now() + kIncrIdleTimeout;
      return;
    }
    complete(type, format, std::move(bytes));
  }

  void on_property(const XPropertyEvent& ev) {
    if (ev.window == win_) {
      if (ev.atom == atom_time_ && phase_ == Phase::WaitTimestamp) {
        XSetSelectionOwner(dpy_, atom_clipboard_, win_, ev.time);
        owned_ = XGetSelectionOwner(dpy_, atom_clipboard_) == win_ && !io_dead_;
        if (owned_) own_time_ = ev.time;
        owned_mirror_.store(owned_);
        result_.ok = owned_;
        finish(std::move(result_));
      } else if (ev.atom == atom_data_ && phase_ == Phase::Incr && ev.state == PropertyNewValue) {
        std::string chunk;
        Atom type = None;
        int format = 0;
        if (!read_property(win_, atom_data_, type, format, chunk, true)) return;
        if (chunk.empty()) {
          complete(result_.type != None ? result_.type : type, format, std::move(result_.data));
          return;
        }
        if (result_.data.size() + chunk.size() > kReceiveLimit) {
          finish({});
          return;
        }
        result_.type = type;
        result_.data += chunk;
        deadline_ = Clock::now() + kIncrIdleTimeout;
      }
      return;
    }
    if (ev.state != PropertyDelete) return;
    for (auto it = outgoing_.begin(); it != outgoing_.end(); ++it) {
      if (it->requestor != ev.window || it->property != ev.atom) continue;
      const std::size_t n = std::min(chunk_, it->bytes->size() - it->offset);
      XChangeProperty(dpy_, it->requestor, it->property, it->type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(it->bytes->data() + it->offset), static_cast<int>(n));
      it->offset += n;
      it->deadline = Clock::now() + kIncrIdleTimeout;
      save_deadline_ = Clock::now() + kSaveIdleTimeout;
      if (n == 0) {  // the empty chunk that ends the transfer has gone out
        const Window w = it->requestor;
        outgoing_.erase(it);
        forget_requestor(w);
      }
      return;
    }
  }

  void complete(Atom type, int format, std::string bytes) {
    result_.ok = true;
    result_.type = type;
    result_.format = format;
    result_.data = std::move(bytes);
    if (active_->target == atom_targets_ && format == 32) {
      std::vector<Atom> atoms(result_.data.size() / sizeof(Atom));
      std::memcpy(atoms.data(), result_.data.data(), atoms.size() * sizeof(Atom));
      for (std::size_t i = 0; i < atoms.size(); ++i) {
        if (atoms[i] == None) continue;
        char* name = XGetAtomName(dpy_, atoms[i]);
        if (!name) continue;
        result_.target_names.emplace_back(name);
        XFree(name);
      }
    }
    finish(std::move(result_));
  }

  // Reads a whole property however large; format 32 items come as longs.
  bool read_property(Window w, Atom prop, Atom& type, int& format, std::string& out, bool remove) {
    out.clear();
    long offset = 0;
    for (;;) {
      Atom t = None;
      int f = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(dpy_, w, prop, offset, 1 << 16, False, AnyPropertyType, &t, &f, &items, &after,
                             &data) != Success) {
        return false;
      }
      if (t == None) {
        if (data) XFree(data);
        return false;
      }
      type = t;
      format = f;
      const std::size_t unit = f == 32 ? sizeof(long) : f == 16 ? sizeof(short) : 1;
      if (out.size() + items * unit > kReceiveLimit) {
        XFree(data);
        return false;
      }
      out.append(reinterpret_cast<const char*>(data), items * unit);
      XFree(data);
      offset += static_cast<long>(items * static_cast<unsigned long>(f) / 32);
      if (after == 0) break;
    }
    if (remove) XDeleteProperty(dpy_, w, prop);
    return true;
  }

  void serve(const XSelectionRequestEvent& req) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = dpy_;
    reply.xselection.requestor = req.requestor;
    reply.xselection.selection = req.selection;
    reply.xselection.target = req.target;
    reply.xselection.property = None;
    reply.xselection.time = req.time;
    save_deadline_ = Clock::now() + kSaveIdleTimeout;

    if (req.selection == atom_clipboard_ && owned_) {
      std::shared_ptr<const Payload> payload;
      {
        std::lock_guard lock(mutex_);
        payload = payload_;
      }
      // Clients older than ICCCM 2 send no property; the target names it.
      const Atom prop = req.property != None ? req.property : req.target;
      if (req.target == atom_multiple_) {
        if (req.property != None && serve_multiple(req.requestor, prop, payload)) reply.xselection.property = prop;
      } else if (convert_for(req.requestor, req.target, prop, payload)) {
        reply.xselection.property = prop;
      }
    }
    // A notify is always sent, also for refusals: xclip and most toolkits
    // otherwise wait until their own timeout.
    XSendEvent(dpy_, req.requestor, False, NoEventMask, &reply);
  }

  bool serve_multiple(Window requestor, Atom prop, const std::shared_ptr<const Payload>& payload) {
    std::string raw;
    Atom type = None;
    int format = 0;
    if (!read_property(requestor, prop, type, format, raw, false) || format != 32) return false;
    std::vector<Atom> pairs(raw.size() / sizeof(Atom));
    std::memcpy(pairs.data(), raw.data(), pairs.size() * sizeof(Atom));
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (pairs[i] == atom_multiple_ || !convert_for(requestor, pairs[i], pairs[i + 1], payload))
        pairs[i + 1] = None;
    }
    XChangeProperty(dpy_, requestor, prop, atom_pair_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
    return true;
  }

  bool convert_for(Window requestor, Atom target, Atom prop, const std::shared_ptr<const Payload>& payload) {
    if (target == atom_targets_) {
      std::vector<Atom> list = {atom_targets_, atom_multiple_, atom_timestamp_};
      if (payload) list.insert(list.end(), {atom_utf8_, XA_STRING, atom_text_});
      XChangeProperty(dpy_, requestor, prop, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
      return true;
    }
    if (target == atom_timestamp_) {
      const long t = static_cast<long>(own_time_);
      XChangeProperty(dpy_, requestor, prop, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&t), 1);
      return true;
    }
    if (!payload) return false;
    const std::string* bytes = nullptr;
    Atom type = None;
    if (target == atom_utf8_) {
      bytes = &payload->utf8, type = atom_utf8_;
    } else if (target == XA_STRING) {
      bytes = &payload->latin1, type = XA_STRING;
    } else if (target == atom_text_) {
      // TEXT lets the owner pick the encoding: STRING when nothing is lost.
      if (payload->latin1_exact)
        bytes = &payload->latin1, type = XA_STRING;
      else
        bytes = &payload->utf8, type = atom_utf8_;
    } else {
      return false;
    }
    if (bytes->size() <= chunk_) {
      XChangeProperty(dpy_, requestor, prop, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()));
      return true;
    }
    // Too large for one request: INCR.  The requestor's window must be watched
    // before it can see the notify, or its first delete could be missed.
    outgoing_.erase(std::remove_if(outgoing_.begin(), outgoing_.end(),
                                   [&](const Outgoing& o) { return o.requestor == requestor && o.property == prop; }),
                    outgoing_.end());
    XSelectInput(dpy_, requestor, PropertyChangeMask);
    const long size = static_cast<long>(bytes->size());
    XChangeProperty(dpy_, requestor, prop, atom_incr_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    outgoing_.push_back({requestor, prop, type, payload, bytes, 0, Clock::now() + kIncrIdleTimeout});
    return true;
  }

  void forget_requestor(Window w) {
    for (const Outgoing& o : outgoing_)
      if (o.requestor == w) return;
    if (w != win_) XSelectInput(dpy_, w, NoEventMask);
  }

  // At exit, a clipboard manager keeps our text alive after us: it is asked
  // to save it and then asks us for the text like any other program.
  bool begin_save() {
    std::shared_ptr<const Payload> payload;
    {
      std::lock_guard lock(mutex_);
      payload = payload_;
    }
    if (!owned_ || !payload) return false;
    if (XGetSelectionOwner(dpy_, atom_manager_) == None) return false;
    const Atom targets[] = {atom_utf8_, XA_STRING, atom_text_};
    XChangeProperty(dpy_, win_, atom_save_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets), 3);
    XConvertSelection(dpy_, atom_manager_, atom_save_targets_, atom_save_, win_, CurrentTime);
    save_deadline_ = Clock::now() + kSaveIdleTimeout;
    return true;
  }

  // Without a clipboard manager our text would die with us.
  void hand_to_keeper_if_nobody_took_it() {
    if (!hands_over_ || !owned_ || save_accepted_ || io_dead_) return;
    std::shared_ptr<const Payload> payload;
    {
      std::lock_guard lock(mutex_);
      payload = payload_;
    }
    if (payload) hand_to_keeper(keeper_, payload->cp1252);
  }

  enum class Phase { Idle, WaitTimestamp, WaitNotify, Incr };

  Display* const dpy_;
  const bool hands_over_;
  const std::string keeper_;  // empty: no keeper to hand over to
  Window win_ = None;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  bool handlers_installed_ = false;
  std::size_t chunk_ = 65536;
  Atom atom_clipboard_ = None, atom_targets_ = None, atom_utf8_ = None, atom_text_ = None,
       atom_timestamp_ = None, atom_multiple_ = None, atom_incr_ = None, atom_pair_ = None,
       atom_manager_ = None, atom_save_targets_ = None, atom_data_ = None, atom_time_ = None,
       atom_save_ = None, atom_plain_utf8_ = None;

  // Shared between the opener and the event thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Request>> queue_;
  std::shared_ptr<const Payload> payload_;
  bool stop_ = false;
  bool thread_done_ = false;
  std::atomic<bool> owned_mirror_{false};  // a hint for the opener; the thread decides
  std::atomic<bool> io_dead_{false};
  bool display_closed_ = false;  // by the event thread; read after joining it

  // The event thread's own.
  bool owned_ = false;
  Time own_time_ = CurrentTime;
  std::shared_ptr<Request> active_;
  Phase phase_ = Phase::Idle;
  Clock::time_point deadline_;
  Result result_;
  std::vector<Outgoing> outgoing_;
  bool save_started_ = false;
  bool save_done_ = false;
  bool save_accepted_ = false;
  Clock::time_point save_deadline_;

  // The opener's own.
  HGLOBAL own_block_ = nullptr;      // our CF_TEXT, served while we own
  HGLOBAL fetched_block_ = nullptr;  // another program's text, until close
  std::optional<Offer> offer_;       // what the owner offers, for this walk
};

}  // namespace

std::unique_ptr<Backend> make_x11_backend() { return X11Backend::create(/*hands_over=*/true); }

bool keep_x11_clipboard(std::string_view cp1252, const std::function<void()>& owned) {
  block_registry_ready();
  std::unique_ptr<X11Backend> backend = X11Backend::create(/*hands_over=*/false);
  if (!backend) return false;
  HGLOBAL block = block_from_text(cp1252);
  if (!block) return false;
  block_set_owned(block, true);
  if (!backend->set_text(block)) {
    block_release(block);
    return false;
  }
  owned();
  backend->wait_until_not_owner();
  return true;
}

}  // namespace orvek::platform::detail
