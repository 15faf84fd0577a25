// The static build's stand-in for the XML library's network layer: the
// library's own ways of fetching a URL fail as an unsupported protocol, and
// no connection is ever made. The catalogue reader refuses such resources
// before they are fetched (safe_xml_test.cpp); these tests go around it, with
// the library alone.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>
#include <xercesc/framework/URLInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLURL.hpp>

namespace {

using xercesc::XMLPlatformUtils;

// A TCP port on the loopback interface that listens and is never answered:
// a fetch that got as far as connecting would leave a connection waiting.
class ListeningPort {
 public:
  ListeningPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool listening =
        socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(socket_, 1) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (listening) port_ = ntohs(address.sin_port);
  }
  ~ListeningPort() {
    if (socket_ >= 0) ::close(socket_);
  }
  ListeningPort(const ListeningPort&) = delete;
  ListeningPort& operator=(const ListeningPort&) = delete;

  int port() const { return port_; }
  bool connectionWaiting() const {
    pollfd waiting{socket_, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0;
  }

 private:
  int socket_ = -1;
  int port_ = 0;
};

// The library started and stopped around one test.
class NoNetwork : public testing::Test {
 protected:
  void SetUp() override {
#ifndef BATTLE_NO_NETWORK
    GTEST_SKIP() << "the shared build fetches URLs through the system's libcurl";
#endif
    ASSERT_GT(port_.port(), 0) << "no loopback port to listen on";
    XMLPlatformUtils::Initialize();
  }
  void TearDown() override {
    if (!IsSkipped()) XMLPlatformUtils::Terminate();
  }

  std::string url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_.port()) + "/Skills.xml";
  }

  ListeningPort port_;
};

TEST_F(NoNetwork, OpeningAUrlThrowsAndConnectsNowhere) {
  for (const char* scheme : {"http", "https", "ftp"}) {
    SCOPED_TRACE(scheme);
    const xercesc::XMLURL target(url(scheme).c_str());
    std::unique_ptr<xercesc::BinInputStream> stream;
    EXPECT_THROW(stream.reset(target.makeNewStream()), xercesc::MalformedURLException);
    EXPECT_EQ(stream, nullptr);
    EXPECT_FALSE(port_.connectionWaiting());
  }
}

// Keeps the parser's fatal errors and counts the elements it reports.
class Recorder final : public xercesc::DefaultHandler {
 public:
  void startElement(const XMLCh*, const XMLCh*, const XMLCh*, const xercesc::Attributes&) override {
    ++elements;
  }
  void fatalError(const xercesc::SAXParseException& e) override {
    char* message = xercesc::XMLString::transcode(e.getMessage());
    fatalErrors.emplace_back(message);
    xercesc::XMLString::release(&message);
  }

  int elements = 0;
  std::vector<std::string> fatalErrors;
};

TEST_F(NoNetwork, ParsingADocumentAtAUrlFailsCleanly) {
  std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
  Recorder recorder;
  reader->setContentHandler(&recorder);
  reader->setErrorHandler(&recorder);
  const xercesc::URLInputSource source(url("http").c_str());
  EXPECT_NO_THROW(reader->parse(source));
  EXPECT_EQ(recorder.fatalErrors, std::vector<std::string>{"unsupported protocol in URL"});
  EXPECT_EQ(recorder.elements, 0);
  EXPECT_FALSE(port_.connectionWaiting());
}

}  // namespace
