/*
 * Checks that WireUrl turns a second '?' into %3F, while the first, which starts the query, and
 * the slashes of the path pass unchanged.
 */
#include <gtest/gtest.h>

#include "engine/net/curl_setup.h"

namespace {

TEST(WireUrlTest, OnlyAQuestionMarkInsideTheQueryIsEscaped) {
  using engine::net::WireUrl;
  EXPECT_EQ(WireUrl("http://h/a.zip"), "http://h/a.zip");
  EXPECT_EQ(WireUrl("http://h/a.zip?rnd=0.5"), "http://h/a.zip?rnd=0.5");
  EXPECT_EQ(WireUrl("http://h/a.zip?rnd=0.5?rnd=0.7"), "http://h/a.zip?rnd=0.5%3Frnd=0.7");
  EXPECT_EQ(WireUrl("file:////data/Bundles/a/bundle.zip"), "file:////data/Bundles/a/bundle.zip");
}

}  // namespace
