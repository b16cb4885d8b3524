/*
 * Checks the layer that binds one driver library at a time and forwards calls to it, using fake
 * libraries that record what reaches them. A successful DriverInit binds a library,
 * DriverSetConfig and DriverSend need that binding, and DriverDone, a failed Init or the next Init
 * removes it. The tests look from two sides: the recorded calls show what the driver was asked,
 * and the dynamic loader shows whether the library is still in memory.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/FakeDriverTest.h"

namespace {

class BindingTest : public FakeDriverTest {
 protected:
  static bool IsLoaded(const std::string& path) {
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so asking does not load
    // it. The handle adds a reference, which dlclose must drop or the check itself would keep the
    // library in memory.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h != nullptr) dlclose(h);
    return h != nullptr;
  }
};

TEST_F(BindingTest, MissingLibraryGivesLoadFailureOfItsKind) {
  QTemporaryDir empty;
  SetDriverDirectory(empty.path().toStdString());
  const char* names[] = {"ZCOM380", "ZKD380", "ZKD1380", "ZVH1380", "ZQR1380"};
  for (uint8_t kind = 0; kind <= 4; ++kind) {
    int32_t handle = 0;
    TInitParams params{};
    // A library that cannot be loaded yields 100 plus the kind, so kind 4 gives 104, and the text
    // names the library from that code.
    EXPECT_EQ(DriverInit(kind, handle, params), 100 + kind);
    EXPECT_EQ(DriverStatusText(kind, 100 + kind),
              std::string("chyba inicializace knihovny ") + names[kind] + ".DLL");
  }
}

TEST_F(BindingTest, LibraryLackingAnEntryIsRejectedAndUnloaded) {
  SetDriverDirectory(fake::PartialDirectory());
  int32_t handle = 0;
  // A library that loads but lacks an entry yields 110 plus the kind, here 111.
  EXPECT_EQ(DriverInit(1, handle, TInitParams{}), 111);
  EXPECT_EQ(DriverStatusText(1, 111), "chybná knihovna ZKD380.DLL");
  EXPECT_FALSE(IsLoaded(fake::PartialDirectory() + "/ZKD380.so"));
  // The entries are checked before the driver's own Init is called, so a rejected library has run
  // none of its operations.
  EXPECT_EQ(fake::Driver().Count("Init"), 0);
  EXPECT_EQ(DriverSetConfig(1, handle, 9600, 13, 2), status::kNoDriver);
}

TEST_F(BindingTest, KindWithoutLibraryLoadsNothing) {
  int32_t handle = 0;
  EXPECT_EQ(DriverInit(5, handle, TInitParams{}), status::kNoDriver);
  EXPECT_TRUE(fake::Driver().calls.empty());
  EXPECT_EQ(DriverDone(5, handle), status::kNoDriver);
}

TEST_F(BindingTest, InitGetsTheParameterOfItsKind) {
  // Kinds 0 and 1 get block element 0; kinds 2 and 3 nothing more.
  const struct {
    uint8_t kind;
    int32_t element0;
    int32_t expectedValue;
  } cases[] = {{0, 3, 3}, {1, 0x2A0, 0x2A0}, {2, 77, -1}, {3, 77, -1}};
  // The state is reset for each case, so the count of one Init belongs to that case. Kinds 2 and 3
  // are given 77 to show that it does not get through.
  for (const auto& c : cases) {
    fake::Reset();
    TInitParams params{};
    params[0] = c.element0;
    int32_t handle = 0;
    EXPECT_EQ(DriverInit(c.kind, handle, params), 0);
    EXPECT_EQ(handle, fake::Driver().initHandle);
    EXPECT_EQ(fake::Driver().initValue, c.expectedValue) << int(c.kind);
    EXPECT_EQ(fake::Driver().Count("Init"), 1);
  }
}

TEST_F(BindingTest, LanInitGetsTheBlockWithAReadableIpText) {
  std::string ip = "127.0.0.1";
  TInitParams params{};
  // The block carries a pointer to the characters, so ip must stay alive and unchanged until
  // DriverInit returns.
  StorePointerInBlock(params.data(), ip.c_str());
  params[1] = 5000;
  params[2] = 250;
  int32_t handle = 0;
  ASSERT_EQ(DriverInit(4, handle, params), 0);
  EXPECT_EQ(fake::Driver().initIpText, "127.0.0.1");
  EXPECT_EQ(fake::Driver().initBlock[1], 5000);
  EXPECT_EQ(fake::Driver().initBlock[2], 250);
}

TEST_F(BindingTest, FailedInitUnloadsTheLibraryButKeepsItsErrorText) {
  fake::Driver().initResult = 4;
  int32_t handle = 0;
  EXPECT_EQ(DriverInit(0, handle, TInitParams{}), 4);
  EXPECT_FALSE(IsLoaded(fake::FullDirectory() + "/ZCOM380.so"));
  // The library is already unloaded here, so the text must have been fetched and kept before the
  // unload.
  EXPECT_EQ(DriverStatusText(0, 4), "chyba ovladače 4");
  EXPECT_EQ(DriverStatusText(1, 4), "");  // the text belongs to that Init only
  EXPECT_EQ(DriverSetConfig(0, handle, 9600, 13, 2), status::kNoDriver);
}

TEST_F(BindingTest, InitUnloadsTheBoundLibraryBeforeLoadingAnother) {
  int32_t first = 0, second = 0;
  ASSERT_EQ(DriverInit(0, first, TInitParams{}), 0);
  ASSERT_TRUE(IsLoaded(fake::FullDirectory() + "/ZCOM380.so"));
  // No DriverDone comes between the two Inits; the second one has to release the first library by
  // itself.
  ASSERT_EQ(DriverInit(2, second, TInitParams{}), 0);
  EXPECT_FALSE(IsLoaded(fake::FullDirectory() + "/ZCOM380.so"));
  EXPECT_TRUE(IsLoaded(fake::FullDirectory() + "/ZKD1380.so"));
  EXPECT_EQ(DriverLoadError(), "");
}

TEST_F(BindingTest, LoadFailureKeepsTheLoadersReason) {
  QTemporaryDir dir;
  // The folder is empty, so loading fails and the loader's message names the full path that was
  // tried.
  SetDriverDirectory(dir.path().toStdString());
  int32_t handle = 0;
  EXPECT_EQ(DriverInit(4, handle, TInitParams{}), 104);
  EXPECT_NE(DriverLoadError().find(dir.path().toStdString() + "/ZQR1380.so"), std::string::npos)
      << DriverLoadError();
}

TEST_F(BindingTest, SetConfigAndSendReachTheBoundEntries) {
  int32_t handle = 0;
  ASSERT_EQ(DriverInit(2, handle, TInitParams{}), 0);
  fake::Driver().setConfigResult = 6;
  EXPECT_EQ(DriverSetConfig(2, handle, 19200, 7, 2), 6);
  // The handle, the rate and the two further arguments arrive unchanged and in this order, and the
  // driver's result comes back as it is.
  EXPECT_EQ(fake::Driver().setConfigArgs, (std::array<int32_t, 4>{handle, 19200, 7, 2}));
  // A kind outside 0..4 never reaches a library, even while one is bound.
  EXPECT_EQ(DriverSetConfig(7, handle, 19200, 7, 2), status::kNoDriver);
  int32_t extra = 0, module = 0;
  std::array<int32_t, 100> req{}, rep{};
  EXPECT_EQ(DriverSend(9, handle, req.data(), rep.data(), extra, module), status::kNoDriver);
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
}

TEST_F(BindingTest, DoneStoresTheHandleTheDriverLeftAndUnbinds) {
  int32_t handle = 0;
  ASSERT_EQ(DriverInit(0, handle, TInitParams{}), 0);
  // The driver's Done changes the handle and reports an error. The caller's variable takes the new
  // value, and the library is unloaded in spite of the status 3.
  fake::Driver().doneHandleOut = 0;
  fake::Driver().doneResult = 3;
  EXPECT_EQ(DriverDone(0, handle), 3);
  EXPECT_EQ(fake::Driver().doneHandleIn, fake::Driver().initHandle);
  EXPECT_EQ(handle, 0);
  EXPECT_FALSE(IsLoaded(fake::FullDirectory() + "/ZCOM380.so"));
  EXPECT_EQ(DriverDone(0, handle), status::kNoDriver);
  // Still 1: the second DriverDone found nothing bound and was answered without a driver call.
  EXPECT_EQ(fake::Driver().Count("Done"), 1);
}

TEST_F(BindingTest, StatusTexts) {
  int32_t handle = 0;
  ASSERT_EQ(DriverInit(0, handle, TInitParams{}), 0);
  // Codes up to 99 are the driver's to explain, 100 to 104 mean a failed load and 110 to 114 a
  // rejected library; the last digit picks the name, so 104 names ZQR1380 even when kind 3 asks.
  // 107 falls between the ranges and 200 beyond them. As unsigned, -1 is 4294967295, so it is
  // unknown too.
  const struct {
    uint8_t kind;
    int32_t status;
    std::string text;
  } cases[] = {
      {0, 0, "chyba ovladače 0"},
      {0, 99, "chyba ovladače 99"},
      {3, 104, "chyba inicializace knihovny ZQR1380.DLL"},  // the code alone decides
      {0, 110, "chybná knihovna ZCOM380.DLL"},
      {4, 113, "chybná knihovna ZVH1380.DLL"},
      {0, 107, "neznámý chybový kód"},
      {0, 200, "neznámý chybový kód"},
      {0, -1, "neznámý chybový kód"},  // compared as unsigned
  };
  for (const auto& c : cases) EXPECT_EQ(DriverStatusText(c.kind, c.status), c.text) << c.status;
}

TEST_F(BindingTest, ErrorTextWithoutABoundErrorEntryLeavesTheBufferAlone) {
  TCharBuffer buffer;
  // 77 is a marker: an element that differs at the end was written by one of the calls.
  buffer.fill(77);
  DriverErrorText(0, 5, buffer);  // nothing bound yet
  int32_t handle = 0;
  ASSERT_EQ(DriverInit(0, handle, TInitParams{}), 0);
  DriverErrorText(5, 5, buffer);  // kind without a library
  ASSERT_EQ(DriverDone(0, handle), 0);
  DriverErrorText(0, 5, buffer);  // after Done
  DriverErrorText(0, 0, buffer);  // the Init's text went with its library
  for (int32_t v : buffer) ASSERT_EQ(v, 77);
  // The single Error call was made by DriverInit for its own status; the four requests of this
  // test reached no library.
  EXPECT_EQ(fake::Trace(), "Init 0, Error 0, Done 0");
}

// After every Init, SetConfig and Send the binding asks Error for the text of
// the status the caller gets; the caller's own request for that text is
// answered without asking again.
TEST_F(BindingTest, EachOperationAsksErrorOnceForItsStatus) {
  int32_t handle = 0;
  ASSERT_EQ(DriverInit(2, handle, TInitParams{}), 0);
  fake::Driver().setConfigResult = 6;
  EXPECT_EQ(DriverSetConfig(2, handle, 9600, 13, 2), 6);
  int32_t extra = 0, module = 0;
  std::array<int32_t, 100> req{}, rep{};
  // The result of DriverSend is 0 here, yet the status to be explained is the module's 24, and
  // that is the one Error is asked for.
  fake::Driver().sendModuleStatus = 24;
  EXPECT_EQ(DriverSend(2, handle, req.data(), rep.data(), extra, module), 0);
  // The status is the low byte of the result: 0x107 & 0xFF = 7.
  fake::Driver().sendResult = 0x107;  // the exchange's status is 7
  EXPECT_EQ(DriverSend(2, handle, req.data(), rep.data(), extra, module), 0x107);
  fake::Driver().sendResult = 0x200;  // 255: the binding's own text
  DriverSend(2, handle, req.data(), rep.data(), extra, module);
  // Send 255 has no Error after it because the binding has its own text for that status.
  EXPECT_EQ(fake::Trace(),
            "Init 0, Error 0, SetConfig 6, Error 6, Send 24, Error 24, Send 7, Error 7, Send 255");
  // Repeats the statuses seen so far. The count stays at four (0, 6, 24 and 7), so these texts
  // come from what was remembered.
  for (int32_t status : {0, 6, 24, 7, 7, 255}) DriverStatusText(2, status);
  EXPECT_EQ(fake::Driver().Count("Error"), 4);
  EXPECT_EQ(DriverStatusText(2, 24), "chyba ovladače 24");
  EXPECT_EQ(DriverStatusText(2, 3), "chyba ovladače 3");  // no operation had it: asked now
  EXPECT_EQ(fake::Driver().Count("Error"), 5);
}

TEST(CharBuffer, TextToBufferCutsAt99AndLeavesElementZero) {
  const std::string text(150, 'x');
  TCharBuffer buffer;
  // Filled with 5 so that the 0 expected in element 0 must have been written by TextToBuffer.
  buffer.fill(5);
  // Text goes in from element 1, which leaves elements 1 to 99 for it: of 150 characters, 99 are
  // kept.
  TextToBuffer(text, buffer);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 'x');
  EXPECT_EQ(buffer[99], 'x');
  EXPECT_EQ(BufferToText(buffer), std::string(99, 'x'));
}

TEST(CharBuffer, BufferToTextStartsInElementZeroOrOne) {
  TCharBuffer buffer{};
  buffer[0] = 'A';
  buffer[1] = 'B';
  buffer[2] = 0x1F8;  // low 8 bits count: 0xF8 is "ř"
  EXPECT_EQ(BufferToText(buffer), "ABř");
  // A zero in element 0 does not end the text; reading then begins at element 1, so "A" is gone
  // and "Bř" remains.
  buffer[0] = 0;
  EXPECT_EQ(BufferToText(buffer), "Bř");
  buffer[1] = 0;
  EXPECT_EQ(BufferToText(buffer), "");  // 0 in elements 0 and 1, whatever follows
}

TEST(CharBuffer, CzechTextRoundTrip) {
  TCharBuffer buffer;
  TextToBuffer("Připojení úspěšně", buffer);
  // "P" is in element 1 and "ř" in element 2. Its two UTF-8 bytes become one Windows-1250 byte, so
  // each character takes one element.
  EXPECT_EQ(buffer[2], 0xF8);  // ř
  EXPECT_EQ(BufferToText(buffer), "Připojení úspěšně");
}

}  // namespace
