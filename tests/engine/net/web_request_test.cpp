/*
 * Drives WebRequest through real transfers from a loopback server, and through file URLs, one
 * World frame at a time. Get and Post return at once with a pending request; stepping the World
 * moves it on until isDone(), after which the tests read error, status and body. A transport
 * failure, a timeout or Dispose leaves an error text and an empty body. Limits are set between
 * creating a request and the first step.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "tests/engine/net/net_test_support.h"

using namespace engine;
using World = engine::testing::World;
using engine::testing::HttpTestServer;
using nettest::StepUntil;

namespace {

class WebRequestTest : public ::testing::Test {
 protected:
  nettest::TempFolder files;
  HttpTestServer server{files.path()};
  World world;

  // Returns the request so that a test can create, finish and keep it in one expression. Running
  // out of patience is recorded as a failure but does not stop the caller.
  std::shared_ptr<WebRequest> Finished(std::shared_ptr<WebRequest> request) {
    EXPECT_TRUE(StepUntil(world, [&] { return request->isDone(); })) << request->url();
    return request;
  }
};

TEST_F(WebRequestTest, GetDeliversBodyWithProgressReachingOne) {
  std::string body = nettest::Pattern(300 * 1024);
  files.Write("big.bin", body);
  auto request = WebRequest::Get(server.baseUrl() + "big.bin");
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->downloadProgress(), 0);
  float last = 0;
  bool monotonic = true;
  // StepUntil evaluates the condition before each frame, the last time when the request is done,
  // so progress is sampled throughout. The lambda notes a fall or a value above 1, and the check
  // follows after the loop.
  StepUntil(world, [&] {
    float p = request->downloadProgress();
    if (p < last || p > 1) monotonic = false;
    last = p;
    return request->isDone();
  });
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(request->downloadProgress(), 1);
  EXPECT_EQ(request->bytes().size(), body.size());
  EXPECT_EQ(request->text(), body);
}

TEST_F(WebRequestTest, HttpErrorStatusIsAnErrorWithTheStatusLine) {
  files.Write("a.txt", "hello");
  struct Case {
    int status;
    const char* path;
    const char* error;
  } cases[] = {
      {404, "a.txt", "HTTP/1.1 404 Not Found"},
      {500, "a.txt", "HTTP/1.1 500 Internal Server Error"},
      {404, "missing.txt", "HTTP/1.1 404 Not Found"},  // the server's own answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    server.Reset();
    if (std::string(c.path) == "a.txt") server.FailWith(c.path, c.status);
    auto request = Finished(WebRequest::Get(server.baseUrl() + c.path));
    EXPECT_EQ(request->responseCode(), c.status);
    EXPECT_EQ(request->error(), c.error);
  }
}

TEST_F(WebRequestTest, TransportFailuresAreErrors) {
  files.Write("cut.bin", nettest::Pattern(100 * 1024));
  server.CutAfter("cut.bin", 1000);
  const std::string urls[] = {
      server.baseUrl() + "cut.bin",  // Content-Length promised more than arrived
      "ftp://127.0.0.1/whatever",    // protocol not allowed
      "http://127.0.0.1:1/",         // nothing listens there
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    auto request = Finished(WebRequest::Get(url));
    EXPECT_NE(request->error(), "");
    EXPECT_TRUE(request->bytes().empty());
    EXPECT_LT(request->downloadProgress(), 1);
  }
}

TEST_F(WebRequestTest, StalledBodyEndsWithIdleTimeout) {
  files.Write("slow.bin", nettest::Pattern(1000));
  // One byte per 20 s against an idle limit of 1 s: the request ends during a gap, long before the
  // body could arrive.
  server.SlowBody("slow.bin", 1, 20.0);
  auto request = WebRequest::Get(server.baseUrl() + "slow.bin");
  request->SetTimeouts(10, 1);
  Finished(request);
  EXPECT_NE(request->error(), "");
  EXPECT_TRUE(request->bytes().empty());
}

// A server that sends a byte every few milliseconds is never idle: only a deadline or a
// minimum rate ends the request (the body would take 40 s).
TEST_F(WebRequestTest, DeadlineAndMinimumRateEndATricklingTransfer) {
  files.Write("trickle.bin", nettest::Pattern(2000));
  files.Write("fast.bin", nettest::Pattern(300 * 1024));
  // One byte per 0.02 s is 50 bytes a second: far below the 1024 of the minimum rate case, yet
  // with gaps much shorter than the 1 s idle timeout, so that timeout should not be what ends the
  // request.
  server.SlowBody("trickle.bin", 1, 0.02);
  struct Case {
    const char* name;
    std::function<void(WebRequest&)> limit;
    const char* error;
  } cases[] = {
      {"deadline", [](WebRequest& r) { r.SetDeadline(1); }, "timed out"},
      {"minimum rate", [](WebRequest& r) { r.SetMinimumRate(1024, 1); }, "too slow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = WebRequest::Get(server.baseUrl() + "trickle.bin");
    request->SetTimeouts(10, 1);
    c.limit(*request);
    Finished(request);
    EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    EXPECT_TRUE(request->bytes().empty());

    // The same limit must leave a normal transfer alone.
    auto fast = WebRequest::Get(server.baseUrl() + "fast.bin");
    c.limit(*fast);
    Finished(fast);
    EXPECT_EQ(fast->error(), "");
    EXPECT_EQ(fast->bytes().size(), 300u * 1024);
  }
}

TEST_F(WebRequestTest, PostSendsEscapedFormFields) {
  // The literal is split after \xAD because a hex escape takes in as many hex digits as follow,
  // and the next letter, a, is one.
  auto request = Finished(WebRequest::Post(server.baseUrl() + "echo", {{"name",
                                                                        "Ana Mar\xC3\xAD"
                                                                        "a & co"},
                                                                       {"sum", "1+1=2"},
                                                                       {"path", "a/b?c"}}));
  EXPECT_EQ(request->error(), "");
  std::string echo = request->text();
  EXPECT_NE(echo.find("content-type: application/x-www-form-urlencoded\n"), std::string::npos)
      << echo;
  // Spaces go out as %20 and a real plus as %2B, since form decoders read a bare + as a space. The
  // accented letter is two UTF-8 bytes and becomes %C3%AD.
  EXPECT_NE(echo.find("raw: name=Ana%20Mar%C3%ADa%20%26%20co&sum=1%2B1%3D2&path=a%2Fb%3Fc\n"),
            std::string::npos)
      << echo;
  EXPECT_NE(echo.find("field name=Ana Mar\xC3\xAD"
                      "a & co\n"),
            std::string::npos);
  EXPECT_NE(echo.find("field sum=1+1=2\n"), std::string::npos);
  EXPECT_NE(echo.find("field path=a/b?c\n"), std::string::npos);
  EXPECT_EQ(request->uploadProgress(), 1);
}

TEST_F(WebRequestTest, FileUrlsReadLocalFiles) {
  std::string path = files.Write("local.txt", "from disk");  // absolute: starts with '/'
  // As path brings its own leading slash, the two forms have three and four slashes; both must
  // open the same file.
  for (const std::string& url : {"file://" + path, "file:///" + path}) {
    SCOPED_TRACE(url);
    auto request = Finished(WebRequest::Get(url));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "from disk");
    EXPECT_EQ(request->downloadProgress(), 1);
  }
  auto missing = Finished(WebRequest::Get("file://" + files.path() + "/nope.txt"));
  EXPECT_NE(missing->error(), "");
  EXPECT_TRUE(missing->bytes().empty());
}

TEST_F(WebRequestTest, DisposeCancelsAndNothingArrivesAfterwards) {
  files.Write("slow.bin", nettest::Pattern(4000));
  server.SlowBody("slow.bin", 1000, 0.2);
  auto request = WebRequest::Get(server.baseUrl() + "slow.bin");
  // Aims Dispose at the middle of a transfer: the server has the request, and 4000 bytes in pieces
  // of 1000 with 0.2 s pauses should still be arriving after five frames.
  ASSERT_TRUE(StepUntil(world, [&] { return server.RequestCount("slow.bin") == 1; }));
  world.Step(5);
  request->Dispose();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "request disposed");
  // By the time a second, identical request has finished, the first would have too.
  auto later = WebRequest::Get(server.baseUrl() + "slow.bin");
  Finished(later);
  EXPECT_EQ(later->error(), "");
  EXPECT_EQ(request->error(), "request disposed");
  EXPECT_TRUE(request->bytes().empty());
  EXPECT_EQ(request->responseCode(), 0);

  // Disposed before it started: it never reaches the server.
  auto early = WebRequest::Get(server.baseUrl() + "early.bin");
  // No frame has run since Get, so the request is still waiting to start; the ten steps then show
  // that it does not start later.
  early->Dispose();
  world.Step(10);
  EXPECT_EQ(server.RequestCount("early.bin"), 0);
  EXPECT_EQ(early->error(), "request disposed");
}

class Fetcher : public Behaviour {
 public:
  bool resumed = false;
  std::string text;
  // The shared_ptr is taken by value, so the coroutine frame holds its own copy and the request
  // stays alive while the routine is suspended; a reference could dangle.
  Routine Fetch(std::shared_ptr<WebRequest> request) {
    co_await request;
    resumed = true;
    text = request->text();
  }
};

TEST_F(WebRequestTest, RoutineAwaitingRequestResumesWhenDoneEvenWithTimeFrozen) {
  files.Write("a.txt", "awaited");
  // At scale 0 scaled time stands still, so a resume that depended on it would not come and
  // StepUntil would run out of patience.
  Time::SetTimeScale(0);
  auto* fetcher = world.CreateWith<Fetcher>("fetcher");
  auto request = WebRequest::Get(server.baseUrl() + "a.txt");
  fetcher->StartRoutine(fetcher->Fetch(request));
  EXPECT_FALSE(fetcher->resumed);
  EXPECT_TRUE(StepUntil(world, [&] { return fetcher->resumed; }));
  Time::SetTimeScale(1);
  EXPECT_EQ(fetcher->text, "awaited");
}

TEST(WebRequestEngineTest, EngineShutdownFailsRequestsInFlight) {
  nettest::TempFolder files;
  files.Write("slow.bin", nettest::Pattern(1000));
  HttpTestServer server(files.path());
  server.SlowBody("slow.bin", 10, 0.5);
  auto world = std::make_unique<World>();
  auto running = WebRequest::Get(server.baseUrl() + "slow.bin");
  // One frame lets the first request start, while pending is created after it and has not seen a
  // frame; shutdown must end both.
  world->Step();
  auto pending = WebRequest::Get(server.baseUrl() + "slow.bin");
  world.reset();
  EXPECT_EQ(running->error(), "engine stopped");
  EXPECT_EQ(pending->error(), "engine stopped");
  EXPECT_TRUE(running->isDone() && pending->isDone());

  // Without an engine Get still returns a request, already done and carrying an error, so code
  // that polls isDone() does not hang.
  auto orphan = WebRequest::Get(server.baseUrl() + "slow.bin");
  EXPECT_TRUE(orphan->isDone());
  EXPECT_NE(orphan->error(), "");

  // A later engine gets a working request system of its own.
  World next;
  // Lifts the slow body: 1000 bytes at 10 per 0.5 s would take about 50 s, longer than the 30 s
  // StepUntil waits.
  server.Reset();
  auto request = WebRequest::Get(server.baseUrl() + "slow.bin");
  EXPECT_TRUE(StepUntil(next, [&] { return request->isDone(); }));
  EXPECT_EQ(request->error(), "");
}

}  // namespace
