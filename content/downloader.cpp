/*
 * Drives the plug-in tasks of one piece of content from a single routine, Download, and publishes
 * their state through public fields and a shared task list. Callers find or make the object by
 * name, pass a list to Init, start it and wait; a second caller for the same content joins the
 * running download and gets its list. Download polls until all tasks are done or the probe reports
 * no connection, then Finish settles the result before IsDone lets the waiters go. The probe is
 * static and also serves callers that have no Downloader.
 */
#include "content/downloader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "content/bundles_manager.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/net/web_request.h"
#include "engine/platform/device.h"
#include "frame/audio/audio_extensions.h"
#include "toolkit/real_time.h"

namespace {

using engine::Log;

// A function-local static is built on first use, so the slot is ready however early a setter is
// called.
std::string& PublicProbeSlot() {
  static std::string url;
  return url;
}

std::function<bool()>& ProbeOverrideSlot() {
  static std::function<bool()> probe;
  return probe;
}

// to_chars writes the shortest text that reads back as the same float, independent of the locale.
// It adds no terminating zero, so the string is cut at result.ptr.
std::string FloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// "http://127.0.0.1:8080/x/" -> "127.0.0.1"; "" when the URL has no host.
std::string HostOf(const std::string& url) {
  size_t start = url.find("://");
  if (start == std::string::npos) return {};
  start += 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
  // Drops user information: "user:pw@host:80" becomes "host:80". Without this the cut at the first
  // colon would return "user".
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  // An IPv6 host contains colons itself, so it is taken from between the brackets: "[::1]:8080"
  // gives "::1".
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    return close == std::string::npos ? authority : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(':'));
}

// "localhost", "::1" or a dotted IPv4 address 127.x.y.z.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  // The prefix alone is not enough, because a name such as "127.example.com" has it too. That one
  // fails at the letter "e", and "127.1" fails with one dot instead of three.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

}  // namespace

// The object's name is the only key by which a download is found, so creation and every lookup
// must build it here.
std::string Downloader::ObjectName(const std::string& uniqueName) {
  return "Downloader" + uniqueName;
}

Downloader* Downloader::GetNew(const std::string& uniqueName) {
  if (Downloader* existing = GetExisting(uniqueName)) return existing;
  engine::SceneObject* object = nullptr;
  // The object can come from the template or be created empty. Either way it gets the lookup name
  // and a Downloader component, which is added only if the template did not bring one.
  if (auto prefab = engine::Resources::Load<engine::Template>(kTemplateName))
    object = engine::Instantiate(prefab);
  if (!object) {
    Log::Warning(std::string("Downloader: no template ") + kTemplateName +
                 "; the download has no sound");
    object = engine::SceneObject::Create(ObjectName(uniqueName));
  }
  object->name = ObjectName(uniqueName);
  Downloader* downloader = object->GetComponent<Downloader>();
  if (!downloader) downloader = object->AddComponent<Downloader>();
  engine::DontDestroyOnLoad(object);
  return downloader;
}

Downloader* Downloader::GetExisting(const std::string& uniqueName) {
  engine::SceneObject* object = engine::SceneObject::Find(ObjectName(uniqueName));
  Downloader* downloader = object ? object->GetComponent<Downloader>() : nullptr;
  if (downloader) Log::Info("Downloader found" + object->name);
  return downloader;
}

// isStarted is never cleared, so this stays true after the end as well, until Download renames the
// object.
bool Downloader::IsDownloading(const std::string& uniqueName) {
  engine::SceneObject* object = engine::SceneObject::Find(ObjectName(uniqueName));
  Downloader* downloader = object ? object->GetComponent<Downloader>() : nullptr;
  return downloader && downloader->IsStarted();
}

Downloader::DownloadList Downloader::Init(DownloadList downloads) {
  // A downloader that has not started takes the newer list: one left with an empty list
  // must not answer a later caller with it.
  if (!isStarted) {
    // A null list is replaced by an empty one, so the caller gets a usable list back and
    // WaitForCompletion does not throw.
    downloads_ = downloads ? std::move(downloads) : std::make_shared<std::vector<DownloadInfo>>();
    Progress = 0;
    IsDone = false;
  } else {
    Log::Info("Downloader#" + sceneObject().name +
              ":Ignoring Init request because it was already initialized");
  }
  return downloads_;
}

void Downloader::StartDownload() {
  if (isStarted) {
    Log::Info("Downloader#" + sceneObject().name +
              ":Ignoring StartDownload request because it was already started");
    return;
  }
  StartRoutine(Download());
}

// The reference is tested before IsDone because the object destroys itself shortly after the end,
// and a waiter may still be suspended then.
engine::Routine Downloader::WaitForCompletion() {
  if (!downloads_) throw std::logic_error("Downloader not initialized");
  // A plain loop: g++ 12 releases a handle captured by a predicate inside the awaited
  // expression twice.
  engine::Ref<Downloader> self(this);
  while (self && !self->IsDone) co_await engine::NextFrame();
}

// The plug-in object is created on first use and belongs to this downloader alone.
IDownloaderPlugin& Downloader::GetJavaObject() {
  if (!javaObj) javaObj = IDownloaderPlugin::Create();
  return *javaObj;
}

// Starts one file. The URL is the task's key: progress, end, error and disposal are all asked for
// by it later.
void Downloader::StartDownload(const std::string& fileUrl, const std::string& destination,
                               const std::string& version) {
  GetJavaObject().DownloaderPluginStartDownload(fileUrl, destination, version);
}

float Downloader::DownloadProgress(const std::string& fileUrl) {
  return GetJavaObject().DownloaderPluginGetDownloadProgress(fileUrl);
}

bool Downloader::DownloadIsDone(const std::string& fileUrl) {
  return GetJavaObject().DownloaderPluginGetDownloadIsDone(fileUrl);
}

bool Downloader::DownloadHasError(const std::string& fileUrl) {
  return GetJavaObject().DownloaderPluginGetDownloadHasError(fileUrl);
}

void Downloader::DownloaderPluginDisposeDownloadTask(const std::string& fileUrl) {
  GetJavaObject().DownloaderPluginDisposeDownloadTask(fileUrl);
}

std::string Downloader::DownloaderPluginGetErrorMessage(const std::string& fileUrl) {
  return GetJavaObject().GetAllErrors(fileUrl);
}

engine::Routine Downloader::Download() {
  if (!downloads_) throw std::logic_error("Downloader not initialized");
  // From here on Init keeps the current list, so the tasks being polled cannot be exchanged.
  isStarted = true;
  DownloadList tasks = downloads_;
  for (DownloadInfo& task : *tasks) {
    StartDownload(task.Url, task.Destination, task.Version);
    Log::Info("Started download of " + task.Url + " to file " + task.Destination);
  }
  float previous = 0;
  float stallStart = RealTime::time();
  auto allDone = [&tasks] {
    return std::all_of(tasks->begin(), tasks->end(),
                       [](const DownloadInfo& t) { return t.IsDone; });
  };
  // all_of is true for an empty range, so an empty list sets the flag, skips the loop and finishes
  // at once.
  if (allDone()) AlreadyDownloaded = true;
  bool aborted = false;
  while (!allDone() && !aborted) {
    co_await engine::NextFrame();
    float sum = 0;
    // The log line shows the values of the previous poll, as it comes before they are refreshed.
    for (DownloadInfo& task : *tasks) {
      Log::Info(task.Url + " " + FloatText(task.Progress) + " " +
                (task.IsDone ? "True" : "False"));
      task.Progress = DownloadProgress(task.Url);
      task.IsDone = DownloadIsDone(task.Url);
      task.HasError = DownloadHasError(task.Url);
      sum += task.Progress;
    }
    // The plain mean, without regard to file size: tasks at 1, 0.5 and 0 give 0.5.
    Progress = tasks->empty() ? 1 : sum / static_cast<float>(tasks->size());
    co_await engine::RealSeconds(kPollSeconds);
    // The test runs once per poll, after the 4 second wait. With no progress from the start, about
    // 4 seconds have passed at the first test, which is not above 5, so the probe runs at the
    // second, after about 8.
    if (Progress != previous) {
      previous = Progress;
      stallStart = RealTime::time();
    } else if (RealTime::time() - stallStart > kStallSeconds) {
      Log::Info("Detected download stuck situation:");
      auto probe = std::make_shared<CheckInternetConnectionResult>();
      co_await CheckForInternetConnectionAsync(probe);
      // A working connection only restarts the stall clock. The tasks go on, and the probe runs
      // again if the mean still does not move.
      if (probe->IsConnected) {
        stallStart = RealTime::time();
        Log::Info("Internet Connection seems ok");
      } else {
        // The tasks are marked in the shared list, so everyone holding it sees them as ended with
        // an error, and Finish derives HasError from the same marks.
        for (DownloadInfo& task : *tasks) {
          task.Progress = 1;
          task.IsDone = true;
          task.HasError = true;
        }
        Log::Info("Internet Connection went down. Aborting downloads");
        aborted = true;
      }
    }
  }
  Finish();
  // The object stays for a moment so that waiters, which resume in a later frame, can still read
  // the result fields.
  co_await engine::RealSeconds(kRemoveAfterSeconds);
  // Renamed first: a later GetNew in this frame makes a fresh downloader.
  sceneObject().name += " (finished)";
  engine::Destroy(&sceneObject());
}

// Settles the result in one go without suspending, so whoever sees IsDone also sees the final
// Progress and HasError. Error messages are collected before the tasks are disposed, since both go
// by the same URL.
void Downloader::Finish() {
  DownloadList tasks = downloads_;
  Progress = 1;
  HasError = std::any_of(tasks->begin(), tasks->end(),
                         [](const DownloadInfo& t) { return t.HasError; });
  if (HasError) {
    std::string errors;
    for (const DownloadInfo& task : *tasks) errors += DownloaderPluginGetErrorMessage(task.Url) + "\n";
    Log::Error("Finish Errors:" + errors);
  }
  for (const DownloadInfo& task : *tasks) DownloaderPluginDisposeDownloadTask(task.Url);
  IsDone = true;
  if (!HasError) AudioExtensions::PlaySound(static_cast<engine::Component*>(this), false);
  Log::Info("Finish");
}

std::string Downloader::ProbeUrl(bool* local) {
  const std::string base = BundlesManager::Instance().BaseUrl();
  const bool isLocal = base.rfind("file://", 0) == 0 || IsLoopbackHost(HostOf(base));
  if (local) *local = isLocal;
  if (isLocal) return base + "BundlesVersions.txt";
  if (!PublicProbeSlot().empty()) return PublicProbeSlot();
  // A variable that is set but empty counts as unset and falls through to the default.
  if (const char* env = std::getenv("ZIBBO_INTERNET_PROBE_URL"); env && *env) return env;
  return kDefaultProbeUrl;
}

void Downloader::SetPublicProbeUrl(std::string url) {
  PublicProbeSlot() = std::move(url);
}

void Downloader::SetProbeOverride(std::function<bool()> probe) {
  ProbeOverrideSlot() = std::move(probe);
}

engine::Routine Downloader::CheckForInternetConnectionAsync(
    std::shared_ptr<CheckInternetConnectionResult> result) {
  co_await ProbeInternetConnection(std::move(result));
}

engine::Routine Downloader::ProbeInternetConnection(
    std::shared_ptr<CheckInternetConnectionResult> result) {
  // An override answers first and skips both the network state and the request.
  if (ProbeOverrideSlot()) {
    result->IsConnected = ProbeOverrideSlot()();
    Log::Info(std::string("Internet connection check: ") +
              (result->IsConnected ? "connected" : "not connected"));
    co_return;
  }
  bool local = false;
  const std::string url = ProbeUrl(&local);
  // Without a network a remote page cannot answer, so the request and its wait are saved.
  if (!local &&
      engine::Device::InternetReachability() == engine::NetworkReachability::NotReachable) {
    result->IsConnected = false;
    Log::Info("Error. Internet connection is disabled!");
    co_return;
  }
  Log::Info("Checking internet connection at " + url);
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  request->SetDeadline(10);
  co_await request;
  // Only the request's error text decides; the content of the page is not looked at.
  if (!request->error().empty()) {
    result->IsConnected = false;
    Log::Info("Internet connection check failed: " + request->error());
  } else {
    result->IsConnected = true;
    Log::Info("Internet connection check succeeded");
  }
}

void Downloader::OnDestroy() {
  // Tasks still running end with the plug-in.
  javaObj.reset();
}
