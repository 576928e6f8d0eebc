// SHA-256 of large files at the speed of the machine's SHA instructions (OpenSSL's digest); the sums are the
// same as any other SHA-256 program's.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <openssl/evp.h>

#include <stdexcept>

namespace fx::files {

class Sha256 {
public:
    Sha256() : m_ctx(EVP_MD_CTX_new()) {
        if (!m_ctx || EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 is not available");
    }
    ~Sha256() { EVP_MD_CTX_free(m_ctx); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void reset() { EVP_DigestInit_ex(m_ctx, EVP_sha256(), nullptr); }
    void addData(const char* data, qsizetype size) { EVP_DigestUpdate(m_ctx, data, size_t(size)); }
    void addData(const QByteArray& data) { addData(data.constData(), data.size()); }
    // Reads the device to its end; false when a read fails.
    bool addData(QIODevice* device) {
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 n = device->read(chunk.data(), chunk.size());
            if (n < 0) return false;
            if (n == 0) return true;
            addData(chunk.constData(), qsizetype(n));
        }
    }
    // The sum of everything added (the object is then ready for new data); 32 bytes.
    QByteArray result() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_DigestFinal_ex(m_ctx, out, &n);
        reset();
        return QByteArray(reinterpret_cast<const char*>(out), int(n));
    }

private:
    EVP_MD_CTX* m_ctx;
};

} // namespace fx::files
