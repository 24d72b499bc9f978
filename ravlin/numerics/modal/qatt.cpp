// Attenuation coefficient of a surface-wave mode from the layer Q values
// and the phase-velocity partial derivatives of the mode.
#include "modal.h"

int qatt_(int &ifunc, float &gamma)
{
    // The sublayers take the Q values of their layers; q_ itself stays as
    // the caller stored it, so every mode starts from the same values.
    float qa[kModalLayers];
    float qb[kModalLayers];
    modal::subdivideQ(c_.mmax, qa, qb);

    const float T = o_.t[0];
    const float c = rco_.c;
    if (c_.fact <= 0.0f)
        c_.fact = 4.0f;
    const int K = modal::depthLimit(c_.m, c, T * c * c_.fact, false);
    const float omega = 6.2831855f / T;

    float sum = 0.0f;
    for (int i = 0; i < K; ++i) {
        if (ifunc == 2 && qa[i] > 0.0f)
            sum += d_.a[i] * static_cast<float>(rar1_.dcda[i]) / qa[i];
        if (qb[i] > 0.0f)
            sum += d_.b[i] * static_cast<float>(rar1_.dcdb[i]) / qb[i];
    }
    gamma = sum * omega * 0.5f / c / c;
    return 0;
}
