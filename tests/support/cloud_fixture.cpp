/*
 * Brings the cloud backend up and down around each test on top of the base fixture. It also wraps
 * the auth calls so that a test runs each one to its end and gets its result or its exception.
 */
#include "cloud_fixture.h"

#include "platform/cloud/app.h"
#include "platform/cloud/backend.h"

namespace zv::test {

void CloudTest::SetUp()
{
    // The base SetUp runs first because it creates the temporary directory and installs the config
    // that the app then starts on.
    ZTest::SetUp();
    awaitTask(cloud::initializeApp());
    ASSERT_TRUE(cloud::isInitialized());
    // Waits up to the default 5000 ms, so every test starts with a known signed-in or signed-out
    // state.
    ASSERT_TRUE(waitFor([] { return cloud::Auth::instance().stateKnown(); }));
}

void CloudTest::TearDown()
{
    cloud::shutdownApp();
    // An empty value clears any clock a test installed, so the next test runs on the normal clock.
    cloud::setClockForTesting({});
    // The base TearDown removes the data directory, so it comes after the app is shut down.
    ZTest::TearDown();
}

cloud::User CloudTest::createUser(const QString& email, const QString& password)
{
    return awaitTask(cloud::Auth::instance().createUserWithEmailAndPassword(email, password));
}

cloud::User CloudTest::signIn(const QString& email, const QString& password)
{
    return awaitTask(cloud::Auth::instance().signInWithEmailAndPassword(email, password));
}

void CloudTest::signOut() { awaitTask(cloud::Auth::instance().signOut()); }

} // namespace zv::test
